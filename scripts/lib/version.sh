# The versions of the tree's content, read by the scripts (common.sh sources
# this file) and by CMake (it runs `bash scripts/lib/version.sh cmake`), so
# that the packages, the downloads and the program's own files carry one
# version. It needs only bash, git and dpkg-dev, so that it runs in a bare
# build root too. docs/packages.md says why the versions are made so.
#
# A release is debian/changelog's newest entry. Between releases a commit
# is a snapshot: RELEASE+gitCOUNT.HASH, COUNT being the commits since the
# one that last changed the changelog and HASH the commit's short name. A
# descendant has more commits behind it than its ancestor, so COUNT orders
# snapshots as git orders their commits, which their dates need not; the
# date is the snapshot's changelog entry's. A tree with changes not yet
# committed adds +TREE, the short hash of what it holds. An unpacked source
# package has no git history: its changelog's newest entry, which
# scripts/source-package wrote, is its version.

# changelogOf COMMIT: debian/changelog as COMMIT has it, or as the tree has
# it for an empty COMMIT.
changelogOf() {
    if [ -n "$1" ]; then git show "$1:debian/changelog"; else cat debian/changelog; fi
}

# inGit: whether the tree is a git checkout, and not an unpacked copy.
inGit() {
    [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]
}

# project_version [COMMIT]: the upstream version of COMMIT, or of the tree as
# it stands, uncommitted changes and all, when none is named.
project_version() {
    local commit=${1:-} release
    release=$(changelogOf "$commit" | dpkg-parsechangelog -l- -S Version) || return
    release=${release%-*}
    if ! inGit; then
        echo "$release"
        return
    fi
    local head=${commit:-HEAD} since count dirty=
    since=$(git log -1 --format=%H "$head" -- debian/changelog)
    count=$(git rev-list --count "$since..$head")
    [ -n "$commit" ] || dirty=$(uncommittedTree)
    if [ "$count" -eq 0 ] && [ -z "$dirty" ]; then
        echo "$release"
        return
    fi
    echo "$release+git$count.$(git rev-parse --short=7 "$head")${dirty:++$dirty}"
}

# debian_version [COMMIT]: the source package's version of COMMIT, or of the
# tree as it stands: a release's is its changelog entry's, a snapshot's its
# upstream version with the Debian revision 1.
debian_version() {
    local upstream release
    upstream=$(project_version "$@") || return
    release=$(changelogOf "${1:-}" | dpkg-parsechangelog -l- -S Version) || return
    if [ "$upstream" = "${release%-*}" ]; then echo "$release"; else echo "$upstream-1"; fi
}

# uncommittedTree: the short hash of the tree that the tracked files make as
# they stand, when it is not HEAD's; nothing when it is. A copy of the index
# takes the changes, so git's own index is left as it is.
uncommittedTree() {
    local index tree
    index=$(mktemp)
    cp "$(git rev-parse --git-path index)" "$index"
    GIT_INDEX_FILE=$index git add --update
    tree=$(GIT_INDEX_FILE=$index git write-tree)
    rm -f "$index"
    [ "$tree" = "$(git rev-parse 'HEAD^{tree}')" ] || echo "${tree:0:7}"
}

# tracked_files: the files the tree's version stands for, NUL-separated:
# what git tracks, as the tree holds them now (a file deleted but not yet
# committed is left out). Outside git, every file.
tracked_files() {
    if inGit; then
        git ls-files -z --cached --deleted | sort -z | uniq -zu
    else
        find . -path ./.git -prune -o -type f -printf '%P\0'
    fi
}

# project_timestamp: the time of the tree's version, in seconds since 1970:
# its changelog entry's for a release or an unpacked source package, its
# commit's for a snapshot.
project_timestamp() {
    if inGit && [ "$(project_version)" != "$(dpkg-parsechangelog -S Version | sed 's/-[^-]*$//')" ]; then
        git log -1 --format=%ct HEAD
    else
        dpkg-parsechangelog -S Timestamp
    fi
}

# windows_version VERSION: VERSION as Windows Installer and the program's
# version resource take it, four numbers: the release's three, and a
# snapshot's COUNT (0 for the release). Windows Installer compares only the
# first three, so the installer's MajorUpgrade lets a package of the same
# three replace another (packaging/texture-mapping.wxs).
windows_version() {
    local version=$1 count=0
    case $version in *+git*)
        count=${version#*+git}
        count=${count%%.*}
        ;;
    esac
    echo "${version%%+*}.$count"
}

# release_suffix [VERSION_ID]: what a build for that Debian release adds to
# the source package's version, ~debN+1 for Debian N; nothing for testing and
# unstable, which have no VERSION_ID. So a build for 13 sorts above one for
# 12 of the same source, both below the plain version of testing and
# unstable, and below a newer source's on any release, as Debian's own
# backports (~bpoN+1) do.
release_suffix() {
    [ -z "${1:-}" ] || echo "~deb$1+1"
}

# release_entry SOURCE: gives the unpacked source package SOURCE the
# binNMU-style changelog entry of a build for this machine's Debian release,
# as sbuild's --append-to-version writes it: the binary packages, the
# .changes and the .buildinfo then carry the release in their version, and
# the .changes names the release as its distribution. Testing and unstable
# build the source as it is. The entry takes the source's own date, so that
# one source builds the same files.
release_entry() {
    local source=$1 id codename suffix version
    id=$(. /etc/os-release && echo "${VERSION_ID:-}")
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    suffix=$(release_suffix "$id")
    [ -n "$suffix" ] || return 0
    version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
    {
        echo "texture-mapping ($version$suffix) $codename; urgency=medium, binary-only=yes"
        echo
        echo "  * Built for Debian $id ($codename)."
        echo
        echo " -- $(dpkg-parsechangelog -l "$source/debian/changelog" -S Maintainer)  $(
            dpkg-parsechangelog -l "$source/debian/changelog" -S Date)"
        echo
        cat "$source/debian/changelog"
    } >"$source/debian/changelog.new"
    mv "$source/debian/changelog.new" "$source/debian/changelog"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    case ${1:-} in
    # For CMake: the version, its Windows form and its date (YYYY-MM-DD).
    cmake)
        version=$(project_version)
        echo "$version;$(windows_version "$version");$(date -u -d "@$(project_timestamp)" +%F)"
        ;;
    release-entry) release_entry "${2:?usage: version.sh release-entry SOURCE}" ;;
    *)
        echo "usage: version.sh cmake | release-entry SOURCE" >&2
        exit 2
        ;;
    esac
fi
