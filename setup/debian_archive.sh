#!/usr/bin/env bash
# debian_archive.sh [SUITE]: prints the address of the archive that apt's sources take
# SUITE itself from (this machine's release, from /etc/os-release, unless told): the
# main archive, never the security or updates archive, which carry only SUITE-security
# and SUITE-updates. Fails with one line when no source names SUITE itself.
set -euo pipefail
suite=${1:-$(. /etc/os-release && echo "${VERSION_CODENAME:-}")}
archive=$(apt-get indextargets --format '$(SITE) $(RELEASE)' 'Created-By: Packages' |
  awk -v suite="$suite" '$1 ~ /^https?:/ && $2 == suite { print $1; exit }')
if [[ -z $archive ]]; then
  echo "debian_archive: no archive in apt's sources carries the suite '$suite' itself" >&2
  exit 1
fi
echo "$archive"
