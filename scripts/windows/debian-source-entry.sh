#!/usr/bin/env bash
# Makes `apt-get source` work against the Debian archive this machine already installs from.
#   --check   exit 0 when every Debian suite apt installs from also has a deb-src entry, 1 otherwise
#   --add     write those deb-src entries (a copy of each Debian deb822 stanza with Types: deb-src, so its
#             URIs, suites, components and Signed-By stay the same) to /etc/apt/sources.list.d/; needs root
#             and a later `apt-get update`
# Only Debian's own archive is mirrored: other repositories the machine may list are left alone.
set -euo pipefail
out=/etc/apt/sources.list.d/tarnwick-deb-src.sources

# "<sources entry> <repo uri> <suite>" for every Debian binary index apt knows, one per line.
debian_binary_suites()
{
    apt-get indextargets --format '$(ORIGIN) $(SOURCESENTRY) $(REPO_URI) $(RELEASE)' 'Identifier: Packages' \
        | awk '$1 == "Debian" { print $2, $3, $4 }' | sort -u
}

source_suites()
{
    apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE)' 'Identifier: Sources' | sort -u
}

missing_suites()
{
    local have
    have="$(source_suites)"
    debian_binary_suites | while read -r entry uri suite; do
        grep -qxF "$uri $suite" <<<"$have" || echo "$entry $uri $suite"
    done
}

case "${1:-}" in
    --check)
        if [ -z "$(debian_binary_suites)" ]; then
            echo "apt knows no Debian archive yet (run apt-get update first)" >&2
            exit 1
        fi
        [ -z "$(missing_suites)" ]
        ;;
    --add)
        entries="$(missing_suites | awk '{ print $1 }' | sort -u)"
        [ -n "$entries" ] || exit 0
        tmp="$(mktemp)"
        for entry in $entries; do
            file="${entry%:*}"
            index="${entry##*:}"
            case "$file" in
                *.sources)
                    # Stanza number $index of a deb822 file, comments dropped, Types rewritten.
                    awk -v want="$index" '
                        /^[[:space:]]*#/ { next }
                        /^[[:space:]]*$/ { if (seen) { stanza++; seen = 0 } next }
                        { if (!seen) { seen = 1; if (stanza == 0) stanza = 1 } }
                        stanza == want {
                            if ($1 == "Types:") print "Types: deb-src"; else print
                        }
                        BEGIN { stanza = 0 }' "$file" >>"$tmp"
                    echo >>"$tmp"
                    ;;
                *)
                    # One-line format: the numbered line, with deb turned into deb-src, as a deb822 stanza.
                    line="$(sed -n "${index}p" "$file")"
                    read -r type rest <<<"$line"
                    [ "$type" = deb ] || continue
                    options=""
                    if [[ "$rest" == \[* ]]; then
                        options="${rest%%]*}"; options="${options#[}"; rest="${rest#*] }"
                    fi
                    read -r uri suite components <<<"$rest"
                    {
                        echo "Types: deb-src"
                        echo "URIs: $uri"
                        echo "Suites: $suite"
                        echo "Components: $components"
                        for option in $options; do
                            [[ "$option" == signed-by=* ]] && echo "Signed-By: ${option#signed-by=}"
                        done
                        echo
                    } >>"$tmp"
                    ;;
            esac
        done
        install -m 0644 "$tmp" "$out"
        rm -f "$tmp"
        echo "added deb-src entries for Debian's archive in $out"
        ;;
    *)
        echo "usage: $0 --check | --add" >&2
        exit 2
        ;;
esac
