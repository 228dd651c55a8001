# The hands stage of scripts/test: two minutes of a person's hands on the
# real program (scripts/soak --hands), from a fixed seed, so that the inputs
# are the same on every run and a failure here can be run again as it was;
# scripts/soak --hands alone picks a new one.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

bash scripts/soak --hands 120 --seed 11
