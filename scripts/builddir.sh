# Sourced by build.sh and test.sh. The presets build with Ninja; a build
# folder that was configured earlier with another generator (for example
# "Unix Makefiles" by a plain `cmake -B build`) cannot be reused by them, and
# CMake would stop with "Does not match the generator used previously".
# check_build_dir <folder> stops with what to do instead.
check_build_dir() {
    local dir="$1" cache="$1/CMakeCache.txt" gen
    [ -f "$cache" ] || return 0
    gen=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$cache")
    if [ -n "$gen" ] && [ "$gen" != "Ninja" ]; then
        {
            echo "$dir/ was configured earlier with the generator \"$gen\"; this script builds it with Ninja."
            echo "Either remove that folder (rm -rf $dir) and run the script again,"
            echo "or keep that build and use it directly (cmake --build $dir)."
        } >&2
        exit 1
    fi
}
