#pragma once
enum class difficulty { easy, normal, hard, very_hard, extremely_hard };
