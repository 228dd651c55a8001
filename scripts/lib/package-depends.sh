# The checks of what the built program needs at run time beyond what
# dpkg-shlibdeps finds, sourced by the package stage after common.sh and
# debian-root.sh.

# opened_by_name PROGRAM: the libraries PROGRAM opens by name (dlopen), a
# line each. Such a name lies in the program as a file name, lib*.so.N,
# that its NEEDED entries do not list; dpkg-shlibdeps reads only those.
opened_by_name() {
    local program=$1
    strings -a "$program" | grep -E '^lib[A-Za-z0-9_.+-]*\.so(\.[0-9]+)*$' | sort -u |
        grep -vxF -f <(readelf --dynamic "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
}

# check_opened_libraries_depended_on DEB: says which library the program in
# DEB opens by name, which package of this machine holds it, and finds that
# package among DEB's Depends; returns 1, naming what is missing, if it is
# not there. The Depends line for such a library is written by hand in
# debian/control, and only this check sees it go.
check_opened_libraries_depended_on() {
    local deb=$1 work program depends name holder status=0
    work=$(mktemp -d)
    dpkg-deb --extract "$deb" "$work"
    program=$work/usr/lib/texture-mapping/texture-mapping
    # Each alternative of each Depends clause, by its name alone.
    depends=$(dpkg-deb --field "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/:.*//; s/ //g')
    while read -r name; do
        [ -n "$name" ] || continue
        holder=$(dpkg-query --search "*/$name" 2>/dev/null | sed -n '1s/[:,].*//p')
        if [ -z "$holder" ]; then
            echo "$(basename "$deb"): its program opens $name by name, which no package here holds" >&2
            status=1
        elif ! grep -qxF "$holder" <<<"$depends"; then
            echo "$(basename "$deb"): its program opens $name by name, which $holder holds," \
                "but its Depends lacks $holder (debian/control must name it: dpkg-shlibdeps" \
                "cannot see a library opened by name)" >&2
            status=1
        else
            echo "package stage: the program opens $name by name; $(basename "$deb") depends on $holder"
        fi
    done < <(opened_by_name "$program")
    rm -rf "$work"
    return "$status"
}

# build_installed_tests: builds the installed package's tests on this
# machine against this tree, as debian/tests/installed-program builds them
# in autopkgtest's root, into build-package/installed-tests/, and prints the
# test program's path. Returns 1, having said why, on failure.
build_installed_tests() {
    local build=build-package/installed-tests log=build-package/installed-tests.log
    { configure "$build" -DTEXTURE_MAPPING_TESTS=ON &&
        cmake --build "$build" -j"$(nproc)" --target installed-package-tests; } >"$log" 2>&1 || {
        tail -n 30 "$log" >&2
        echo "building the installed package's tests failed (the whole log: $log)" >&2
        return 1
    }
    echo "$build/tests/package/installed-package-tests"
}

# installed_tests_in_depends_only_root CODENAME TESTS DEB...: installs the
# DEB files with apt into a fresh root of that release, which then holds
# only what their Depends bring in (no build dependency, no -dev file), and
# runs the installed package's tests, TESTS, built on this machine, on it:
# the command on PATH shows the cube, and without its bitmap SDL's two
# boxes. Returns 1, having said why, on any failure.
installed_tests_in_depends_only_root() (
    local codename=$1 tests=$2
    shift 2
    local root log=build/debian-root/$codename/depends-only.log
    trap '[ -z "${root:-}" ] || unmount_root "$root"' EXIT
    root=$(fresh_root "$codename" depends-only-root) || exit 1
    as_root mkdir -p "$root/root/debs"
    as_root cp "$@" "$root/root/debs/"
    in_root "$root" sh -c 'apt-get install -y --no-install-recommends /root/debs/*.deb' \
        >"$log" 2>&1 || {
        tail -n 20 "$log" >&2
        echo "installing ${*##*/} into a fresh root failed (the whole log: $log)" >&2
        exit 1
    }
    tests/support/finish-or-fail "$tests" --gtest_brief=1 "$root" >>"$log" 2>&1 || {
        tail -n 40 "$log" >&2
        echo "the installed package's tests failed in a root of its Depends alone (the whole log: $log)" >&2
        exit 1
    }
    echo "depends-only root: the installed package's tests pass in a fresh Debian" \
        "$(release_number "$codename") root of its Depends alone" \
        "($(in_root "$root" dpkg-query --show | wc -l) packages in all, the minimal root's among them)"
)
