#!/usr/bin/env bash
# One script for a fresh Debian 12 machine:
#   bash setup.sh play   installs what is missing, builds, and starts the game
#   bash setup.sh test   installs what is missing, builds, and runs the whole test suite
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache clang clang-format libclang-rt-14-dev
    libsdl2-dev libsdl2-image-dev libepoxy-dev libegl-dev libgl1-mesa-dri libglm-dev libstb-dev
    libopenal-dev nlohmann-json3-dev libcurl4-openssl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth python3
)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
    local dir=$1; shift
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}

check_format() {
    local bad
    bad=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 |
        sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: .*-Wclang-format-violations.*/\1/p' | sort -u)
    if [ -n "$bad" ]; then
        echo "Not formatted with clang-format (run clang-format -i on them):" >&2
        echo "$bad" >&2
        exit 1
    fi
}

cmd=${1:-play}
shift || true
install_missing
case "$cmd" in
play)
    build build-release -DCMAKE_BUILD_TYPE=Release
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        exec ./build-release/hoardwick "$@"
    fi
    shot="$PWD/build-release/hoardwick-screenshot.png"
    echo "No display found: running offscreen for a few seconds."
    SDL_VIDEODRIVER=offscreen ./build-release/hoardwick --screenshot "$shot" --after-seconds 5 "$@"
    echo "Screenshot written to $shot"
    ;;
test)
    if [ "${CI:-}" = "true" ]; then
        check_format
        dir=build-ci
        build "$dir" -DCMAKE_BUILD_TYPE=Debug -DHW_WERROR=ON -DHW_SANITIZE=ON
        # Checks that would skip themselves without a GL context or an audio device fail here.
        export HW_REQUIRE_GL=1 HW_REQUIRE_AUDIO=1
        # GCC 12's __tls_get_addr interceptor can misread a driver's dynamic TLS block as an old
        # glibc header, and the leak checker's tracer then dies at exit after a passing test.
        export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
        export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
        export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    else
        dir=build
        build "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
    export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
    export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
    export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
    # Tests talk to servers they start on this machine, never to the outside.
    export HW_LOOPBACK_ONLY=1
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    export XDG_DATA_HOME=$tmp
    ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" "$@"
    if [ "${CI:-}" = "true" ]; then
        # The whole binary as one process in a random order: no test may lean on another's state.
        (cd "$dir" && ./hoardwick_tests --gtest_shuffle --gtest_brief=1)
        # Release with warnings as errors: the optimiser's warnings differ from Debug's.
        build build-ci-release -DCMAKE_BUILD_TYPE=Release -DHW_WERROR=ON
        # The picture runs kept for a look by eye still have to play through to their last screen.
        shots=$tmp/shots
        HW_HUD_SHOTS=$shots/hud HW_SHOP_SHOTS=$shots/shop HW_FRONT_END_SHOTS=$shots/front_end \
            HW_CONSENT_SHOTS=$shots/consent HW_SHOPPER_SHOTS=$shots/shoppers \
            HW_DEV_SHOTS=$shots/dev HW_PLAYTEST_SHOTS=$shots/play HW_VIEW_SHOTS=$shots/view \
            build-ci-release/hoardwick_tests --gtest_filter='*Shots.*' --gtest_brief=1
    fi
    ;;
*)
    echo "usage: bash setup.sh play|test" >&2
    exit 2
    ;;
esac
