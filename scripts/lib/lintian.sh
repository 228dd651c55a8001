# Lintian as a sponsor runs it on the source and binary packages: every tag
# shown, info, pedantic and experimental ones too, and any of them fails.
# What the packages let through is overridden in debian/*lintian-overrides,
# each with its reason; nothing is suppressed here but the one tag below.
# Runs standalone, in a build root too: bash scripts/lib/lintian.sh FILE...,
# the .dsc and the .changes files.
set -euo pipefail
options=(-I --pedantic --display-experimental --tag-display-limit 0
    --fail-on error,warning,info,pedantic,experimental)
# debian/control's Standards-Version is the newest policy, which Debian 13's
# lintian knows; Debian 12's knows none after 4.6.2 and calls a newer one
# newer-standards-version. An override for it would be unused on 13, which
# lintian reports and lets no one override, so it is suppressed here, and
# only for a lintian whose policy data lacks the version.
standards=
for file; do
    case $file in *.dsc) standards=$(sed -n 's/^Standards-Version: *//p' "$file") ;; esac
done
policy=/usr/share/lintian/data/debian-policy/releases.json
[ -z "$standards" ] || grep -q "\"version\" *: *\"$standards\(\.0\)\?\"" "$policy" ||
    options+=(--suppress-tags newer-standards-version)
echo "lintian $(lintian --version | sed 's/^Lintian v//') ${options[*]}"
lintian "${options[@]}" "$@"
