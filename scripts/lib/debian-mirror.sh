# The Debian mirror this machine's apt reads, for what fetches from Debian
# by itself: toolkit/build-freeglut.sh fetch and the Debian roots
# (debian-root.sh). Needs apt alone, so the toolkit's script sources it too.

# debian_mirror: prints the address of the first of apt's sources that
# serves Debian 12's or 13's packages (Debian's mirrors serve both
# releases); prints nothing and returns 1 when none does. apt-get's output
# is read whole, so that it never writes into a closed pipe.
debian_mirror() {
    apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' |
        awk '($2 == "bookworm" || $2 == "trixie") && uri == "" { uri = $1 }
             END { if (uri != "") print uri; exit uri == "" }'
}
