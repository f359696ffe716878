#!/usr/bin/env bash
# Cross-builds the Windows zip of the timer on Debian 12 from Debian's own packages:
#   1. installs mingw-w64 (posix threads), Wine and the source tools if any is missing;
#   2. builds a Windows Qt 6.4.2 (qtbase only) and a static Lua 5.1.5 from Debian's sources,
#      once, into a cache folder outside the repository named after a hash of the recipe;
#   3. cross-builds the project into build-win/, packs OrvaneTimer-<version>-win64.zip and builds
#      the installer OrvaneTimer-<version>-win64-setup.exe beside it (packaging/windows/*.nsi).
# The first run takes the better part of an hour on two cores (almost all of it Qt); later
# runs reuse the cache and take a minute or two.
#
# Environment: ORVANE_WIN_CACHE (default /var/cache/orvane-win), ORVANE_WIN_JOBS (default 2),
# ORVANE_WIN_BUILD (default <repo>/build-win).
set -euo pipefail

# One function, so that bash has read the whole script before the hour-long build starts.
main() {

repo=$(cd "$(dirname "$0")/.." && pwd)
cache_root=${ORVANE_WIN_CACHE:-/var/cache/orvane-win}
jobs=${ORVANE_WIN_JOBS:-2}
build=${ORVANE_WIN_BUILD:-$repo/build-win}
target=x86_64-w64-mingw32
host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

started=$(date +%s)
say() { printf '[windows-build %4ss] %s\n' "$(($(date +%s) - started))" "$*"; }

# --- 1. Packages ---------------------------------------------------------------------------
packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          mingw-w64-tools wine64 wine dpkg-dev cmake ninja-build perl python3 zip nsis
          qt6-base-dev qt6-base-dev-tools qt6-translations-l10n)
say "checking packages"
bash "$repo/scripts/deps.sh" --only "${packages[@]}"

# The Windows Qt is built from the very source of the host's Qt, whose tools (moc, rcc, uic)
# it borrows; the two must be the same version.
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
lua_version=5.1.5-9
mingw_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)

# --- 2. Recipe and cache -------------------------------------------------------------------
qt_features=(
    -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF -DFEATURE_icu=OFF
    -DFEATURE_zstd=OFF -DFEATURE_openssl=OFF -DFEATURE_direct2d=OFF -DFEATURE_jpeg=OFF
    # Debian's source lacks the wintab folder that tablet events need.
    -DFEATURE_tabletevent=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_schannel=ON
)
toolchain_text="set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $target-gcc-posix)
set(CMAKE_CXX_COMPILER $target-g++-posix)
set(CMAKE_RC_COMPILER $target-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$target)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
"
lua_objects_recipe="$target-gcc-posix -O2 -Wall -c; all of src/*.c but lua.c luac.c print.c; ar rcs liblua.a"
recipe=$(
    printf 'qt6-base %s\nlua5.1 %s\nmingw %s\n' "$qt_version" "$lua_version" "$mingw_version"
    printf '%s\n' "${qt_features[@]}"
    printf '%s\n%s\n' "$toolchain_text" "$lua_objects_recipe"
    cat "$repo"/packaging/windows/qt-patches/*.patch
)
key=$(printf '%s' "$recipe" | sha256sum | cut -c1-16)
cache=$cache_root/$key
qt_prefix=$cache/qt
lua_prefix=$cache/lua
work=$cache/work
$SUDO mkdir -p "$cache"
[ -w "$cache" ] || $SUDO chown "$(id -u):$(id -g)" "$cache_root" "$cache"
printf '%s\n' "$recipe" > "$cache/recipe.txt"
printf '%s' "$toolchain_text" > "$cache/mingw-toolchain.cmake"
say "toolchain cache: $cache"

fetch_source() { # package version
    # Debian's source packages need a deb-src entry; add one for the mirror already in use.
    if ! apt-get indextargets --format '$(IDENTIFIER)' 2>/dev/null | grep -qx Sources; then
        local mirror
        mirror=$(awk '/^URIs:/ && /debian\/?$/ && !/security/ {print $2; exit}' \
                     /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
        [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $3 == "bookworm" {print $2; exit}' \
                                         /etc/apt/sources.list 2>/dev/null || true)
        mirror=${mirror:-http://deb.debian.org/debian}
        say "adding a deb-src entry for $mirror"
        printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: %s\n' \
            "$mirror" /usr/share/keyrings/debian-archive-keyring.gpg |
            $SUDO tee /etc/apt/sources.list.d/orvane-deb-src.sources > /dev/null
        $SUDO apt-get update
    fi
    mkdir -p "$work/src"
    (cd "$work/src" && apt-get source --only-source "$1=$2")
}

# --- 3. Windows Qt ---------------------------------------------------------------------------
if [ ! -f "$qt_prefix/.complete" ]; then
    say "building Qt $qt_version for Windows (long)"
    qt_started=$(date +%s)
    rm -rf "$work/src"/qt6-base-* "$work/qt-build" "$qt_prefix"
    fetch_source qt6-base "$qt_version"
    qt_src=$(find "$work/src" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
    for patch in "$repo"/packaging/windows/qt-patches/*.patch; do
        patch -d "$qt_src" -p1 --forward < "$patch"
    done
    nice -n 10 cmake -S "$qt_src" -B "$work/qt-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$cache/mingw-toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF "${qt_features[@]}"
    nice -n 10 cmake --build "$work/qt-build" --parallel "$jobs"
    cmake --install "$work/qt-build"
    touch "$qt_prefix/.complete"
    rm -rf "$work/qt-build" "$work/src"/qt6-base*
    say "Qt built in $(($(date +%s) - qt_started)) s"
fi

# --- 4. Static Lua ---------------------------------------------------------------------------
if [ ! -f "$lua_prefix/.complete" ]; then
    say "building Lua $lua_version for Windows"
    rm -rf "$work/src"/lua5.1* "$work/lua-build" "$lua_prefix"
    fetch_source lua5.1 "$lua_version"
    lua_src=$(find "$work/src" -maxdepth 1 -type d -name 'lua5.1-*' | head -n1)/src
    mkdir -p "$work/lua-build" "$lua_prefix/include" "$lua_prefix/lib"
    for c in "$lua_src"/*.c; do
        case $(basename "$c") in lua.c | luac.c | print.c) continue ;; esac
        nice -n 10 $target-gcc-posix -O2 -Wall -c "$c" -o "$work/lua-build/$(basename "$c" .c).o"
    done
    $target-ar rcs "$lua_prefix/lib/liblua.a" "$work/lua-build"/*.o
    cp "$lua_src"/{lua.h,luaconf.h,lualib.h,lauxlib.h} "$lua_src/../etc/lua.hpp" "$lua_prefix/include/"
    touch "$lua_prefix/.complete"
    rm -rf "$work/lua-build" "$work/src"/lua5.1*
fi

# --- 5. The project --------------------------------------------------------------------------
say "cross-building the timer into $build"
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$repo" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
    -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
    -DLUA_INCLUDE_DIR="$lua_prefix/include" -DLUA_LIBRARY="$lua_prefix/lib/liblua.a"
nice -n 10 cmake --build "$build" --parallel "$jobs"

# --- 6. Runtime and zip -----------------------------------------------------------------------
# The Qt and compiler DLLs, the plug-ins and Qt's Korean catalogue, beside the executables: in
# the build folder for the tests (scripts/windows-test.sh) and in the zip for the players.
deploy_runtime() { # folder
    mkdir -p "$1"/{platforms,styles,imageformats,tls,translations}
    for dll in Qt6Core Qt6Gui Qt6Widgets Qt6Network Qt6Test; do
        cp "$qt_prefix/bin/$dll.dll" "$1/"
    done
    cp "$qt_prefix/plugins/platforms/qwindows.dll" "$qt_prefix/plugins/platforms/qoffscreen.dll" \
        "$1/platforms/"
    cp "$qt_prefix"/plugins/styles/*.dll "$1/styles/"
    cp "$qt_prefix"/plugins/imageformats/*.dll "$1/imageformats/"
    cp "$qt_prefix"/plugins/tls/qschannelbackend.dll "$1/tls/"
    local gcc_dir
    gcc_dir=$(dirname "$($target-g++-posix -print-libgcc-file-name)")
    cp "$gcc_dir/libgcc_s_seh-1.dll" "$gcc_dir/libstdc++-6.dll" /usr/$target/lib/libwinpthread-1.dll \
        "$1/"
    cp /usr/share/qt6/translations/qtbase_ko.qm "$1/translations/"
}
deploy_runtime "$build"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=OrvaneTimer-$version-win64
stage=$build/zip/$name
say "packing $name.zip"
rm -rf "$build/zip"
deploy_runtime "$stage"
# Only the tests need these two.
rm "$stage/Qt6Test.dll" "$stage/platforms/qoffscreen.dll"
cp "$build/OrvaneTimer.exe" "$stage/"
# Symbols only the debugger wants would triple the download.
$target-strip --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll
cp "$repo"/sample/Sequence.lua "$repo"/sample/weathercommon.xml "$stage/"
# Windows' Notepad of old shows a file without CRs as one line.
crlf() { sed 's/\r\?$/\r/'; }
crlf < "$repo/packaging/windows/README.txt" > "$stage/README.txt"
# The licences: ours, and those of what the folder carries besides, with where Qt's source is
# (the very Debian source package built above, and our two patches to it, under source\).
crlf < "$repo/LICENSE" > "$stage/LICENSE.txt"
mkdir -p "$stage/source"
cp "$repo"/packaging/windows/qt-patches/*.patch "$stage/source/"
{
    sed -e "s/@QT_SOURCE_VERSION@/$qt_version/g" -e "s/@LUA_SOURCE_VERSION@/$lua_version/g" \
        -e "s/@GCC_RUNTIME_VERSION@/$(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix-runtime)/g" \
        -e "s/@MINGW_VERSION@/$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)/g" \
        "$repo/packaging/windows/THIRD-PARTY.txt.in"
    for part in "GNU Lesser General Public License, version 3:/usr/share/common-licenses/LGPL-3" \
        "GNU General Public License, version 3:/usr/share/common-licenses/GPL-3" \
        "GCC's runtime libraries (Debian's copyright file of gcc-mingw-w64-x86-64-posix-runtime):/usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright" \
        "MinGW-w64 and winpthreads (Debian's copyright file of mingw-w64-x86-64-dev):/usr/share/doc/mingw-w64-x86-64-dev/copyright"; do
        printf '\n\n%s\n%s\n\n' "${part%%:/*}" "$(printf '%.0s=' {1..78})"
        cat "/${part#*:/}"
    done
} | crlf > "$stage/THIRD-PARTY.txt"
(cd "$build/zip" && rm -f "$build/$name.zip" && zip -qr -9 "$build/$name.zip" "$name")
say "packed $build/$name.zip ($(du -h "$build/$name.zip" | cut -f1))"

# The installer, from the very folder the zip holds.
say "building the installer $name-setup.exe"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" \
    -DOUTFILE="$build/$name-setup.exe" "$repo/packaging/windows/OrvaneTimer.nsi"
say "done: $build/$name.zip and $build/$name-setup.exe ($(du -h "$build/$name-setup.exe" | cut -f1))"
}

main "$@"; exit
