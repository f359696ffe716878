#!/usr/bin/env bash
# Fails when a file includes from a higher layer than its own. The layers, lowest first:
#   data < engine < components < weather < ui < app
# A file includes only from its own layer or below; bench/, fuzz/ and tests/ may include anything.
# Usage: scripts/check-layers.sh [tree]   (the tree defaults to this checkout)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

layers=(data engine components weather ui app)
rank() {
    local i
    for i in "${!layers[@]}"; do
        [[ ${layers[$i]} == "$1" ]] && { echo "$i"; return; }
    done
    echo -1
}

status=0
for own in "${layers[@]}"; do
    [[ -d $own ]] || continue
    ownRank=$(rank "$own")
    # Every #include "x/..." or <x/...> that names a layer folder, with its file and line.
    while IFS=: read -r file line included; do
        target=${included%%/*}
        targetRank=$(rank "$target")
        if ((targetRank > ownRank)); then
            echo "$file:$line: $own/ includes $included from the higher layer $target/" >&2
            status=1
        fi
    done < <(find "$own" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 |
        xargs -0 -r grep -HnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' |
        sed -E 's/^([^:]+):([0-9]+):.*["<]([^">]+)[">]$/\1:\2:\3/' |
        sed -E 's#:(\./)+#:#; s#:\.\./#:#')
done
if ((status == 0)); then
    echo "layers: every include points at the same layer or one below"
fi
exit "$status"
