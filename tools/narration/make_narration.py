#!/usr/bin/env python3
"""Speaks the intro's six slide captions in every language and stores them as Ogg Vorbis under
assets/sfx/narrate, named the way the game addresses them ("narrate_2_french.ogg" serves
"Assets/sfx/narrate/narrate_2_french.mp3"; English has no language suffix).

The words come from the intro translation tables, so the voice says exactly what the slide shows:
the keys of the first six pairs are the English captions, their translations the others.

    tools/narration/make_narration.py              # writes the 42 .ogg files
    tools/narration/make_narration.py --wav DIR    # also keeps the WAVs there and prints levels

espeak-ng (GPL) is only run here, as a program; the game never links it. The trailer voice: a deep
male variant, slow, low, with long gaps between words, then a little low end and a big hall.
"""
import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
TABLES = ROOT / "assets" / "Resources" / "Translations"
OUT = ROOT / "assets" / "sfx" / "narrate"
SLIDES = 6
TOOLS = {"espeak-ng": "espeak-ng", "sox": "sox", "oggenc": "vorbis-tools"}

# language -> espeak-ng voice and words per minute (some voices run faster than others).
VOICES = {
    "english": ("en-us+m3", 128),
    "french": ("fr-fr+m3", 138),
    "spanish": ("es+m3", 138),
    "portuguese": ("pt-br+m3", 136),
    "italian": ("it+m3", 136),
    "indonesian": ("id+m3", 134),
    "vietnamese": ("vi+m3", 138),
}
PITCH = 22         # espeak-ng 0-99, 50 is normal: lower for gravitas
WORD_GAP = 4       # extra pause between words, in 10 ms units
SOX_EFFECTS = [
    "gain", "-8",  # headroom for the filters and the hall, given back by the loudness step
    "highpass", "70", "lowpass", "7000", "bass", "+4", "100",
    "compand", "0.02,0.25", "6:-60,-44,-40,-24,-20,-12,0,-6", "-5", "-60", "0.05",
    "reverb", "35", "50", "70", "100", "12",
    "pad", "0.1", "0.4",
]
# Every clip is brought to the same loudness; a soft limiter keeps the peaks of tonal languages
# below full scale, and the last two decibels leave room for the encoder's overshoot.
TARGET_RMS = 0.1
LIMITER = "0.05"
OGG_QUALITY = "1"  # about 40 kbit/s for 22 kHz mono speech


def ensure_tools():
    missing = sorted({pkg for tool, pkg in TOOLS.items() if not shutil.which(tool)})
    if not missing:
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends"] + missing,
                   check=True, env={"DEBIAN_FRONTEND": "noninteractive", "PATH": "/usr/sbin:/usr/bin:/sbin:/bin"})


def pairs(path):
    """The table's (English, translation) pairs, read the way the game reads them."""
    lines = [l.strip() for l in path.read_text(encoding="utf-8").replace("\r\n", "\n").split("\n")]
    lines = [l for l in lines if l]
    return list(zip(lines[0::2], lines[1::2]))


def captions():
    """language -> the six captions in slide order."""
    out, english = {}, None
    for lang in VOICES:
        if lang == "english":
            continue
        table = pairs(TABLES / f"{lang}_intro.txt")[:SLIDES]
        keys = [k for k, _ in table]
        if english is None:
            english = keys
        if keys != english or len(keys) != SLIDES:
            sys.exit(f"{lang}_intro.txt: the first {SLIDES} keys must be the captions in slide order")
        out[lang] = [t for _, t in table]
    out["english"] = english
    return out


def file_name(index, lang):
    return f"narrate_{index}" + ("" if lang == "english" else f"_{lang}")


def speak(text, lang, wav):
    voice, speed = VOICES[lang]
    with tempfile.NamedTemporaryFile(suffix=".wav") as raw:
        subprocess.run(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(PITCH),
                        "-g", str(WORD_GAP), "-w", raw.name, text], check=True)
        with tempfile.NamedTemporaryFile(suffix=".wav") as shaped:
            subprocess.run(["sox", "-V1", "-R", raw.name, "-c", "1", shaped.name] + SOX_EFFECTS, check=True)
            _, rms, _ = levels(shaped.name)
            subprocess.run(["sox", "-V1", "-R", shaped.name, str(wav), "vol", f"{TARGET_RMS / rms:.4f}",
                            "amplitude", LIMITER, "gain", "-2"], check=True)


def levels(wav):
    stat = subprocess.run(["sox", str(wav), "-n", "stat"], capture_output=True, text=True).stderr
    values = {}
    for line in stat.splitlines():
        name, _, value = line.partition(":")
        values[name.strip()] = value.strip()
    return float(values["Length (seconds)"]), float(values["RMS     amplitude"]), float(values["Maximum amplitude"])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wav", type=pathlib.Path, help="keep the WAVs here and print their levels")
    args = parser.parse_args()
    ensure_tools()
    OUT.mkdir(parents=True, exist_ok=True)
    if args.wav:
        args.wav.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for lang, texts in captions().items():
            for i, text in enumerate(texts):
                name = file_name(i, lang)
                wav = (args.wav or pathlib.Path(tmp)) / f"{name}.wav"
                speak(text, lang, wav)
                subprocess.run(["oggenc", "-Q", "--serial", str(i + 1), "-q", OGG_QUALITY, "-o", str(OUT / f"{name}.ogg"), str(wav)],
                               check=True)
                if args.wav:
                    length, rms, peak = levels(wav)
                    print(f"{name:24} {length:6.2f} s  RMS {rms:.3f}  peak {peak:.3f}")


if __name__ == "__main__":
    main()
