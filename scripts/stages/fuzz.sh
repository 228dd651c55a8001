# The short fuzz pass of scripts/test: the seeds and past crashes, then twenty
# seconds of new inputs on one core, a few hundred thousand of them.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

bash scripts/fuzz --seconds 20 --jobs 1
