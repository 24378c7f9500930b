#!/usr/bin/env bash
# scripts/install-deps in its dry run, against fixture os-release files of Debian 12, Debian 13
# and a system it does not know: it must recognise both Debian releases, ask for every font
# package the windows and their tests draw with, take each release's own names, and generate
# the locales of the translation checks, right-to-left ones included. No root, no apt-get: the
# commands that would change the system are shims here that record any call, and there must be
# none.
#   tests/install-deps/install_deps_test.sh SOURCE_DIR
set -uo pipefail
source_dir=${1:?usage: install_deps_test.sh SOURCE_DIR}
here=$source_dir/tests/install-deps
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/bin"
for tool in apt-get sudo locale-gen dpkg-query tee; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/called"\n' "$tool" "$work" > "$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done

failures=0
fail() {
  echo "FAIL ($case_name): $*"
  failures=$((failures + 1))
}
# Runs the dry run for an os-release fixture and arguments; sets out and status.
dry_run() {
  out=$(PATH="$work/bin:$PATH" QUORVANE_OS_RELEASE="$here/$1" QUORVANE_INSTALL_DEPS_DRY_RUN=1 \
    QUORVANE_DEBIAN_RELEASE='' bash "$source_dir/scripts/install-deps" "${@:2}" 2>&1)
  status=$?
}
installs() { # the packages of the apt-get install line
  grep '^would run: .*apt-get install' <<<"$out" | sed 's/.*--no-install-recommends //' | tr ' ' '\n'
}
expect_package() { installs | grep -qx -- "$1" || fail "no package $1"; }
expect_no_package() { ! installs | grep -qx -- "$1" || fail "package $1 is not this release's"; }
expect_line() { grep -qxF -- "$1" <<<"$out" || fail "no line: $1"; }

fonts=(fonts-dejavu-core fonts-wine fonts-cantarell fonts-noto-core)
locales=(de_DE fr_FR ja_JP ar_EG he_IL)

# Both Debian releases with the test group: the release, the fonts, the locales.
for fixture in os-release-debian-12:bookworm:clang-format-14:libclang-rt-19-dev \
  os-release-debian-13:trixie:libclang-rt-19-dev:clang-format-14; do
  IFS=: read -r file release own other <<<"$fixture"
  case_name="$file --test"
  dry_run "$file" --test
  [[ $status -eq 0 ]] || fail "exit status $status: $out"
  expect_line "release $release"
  for p in "${fonts[@]}" libmpfr-dev gcovr "$own"; do
    expect_package "$p"
  done
  expect_no_package "$other"
  for l in "${locales[@]}"; do
    expect_line "would add to /etc/locale.gen: $l.UTF-8 UTF-8"
  done
  expect_line "would run: locale-gen"
done

# Without --test: what building needs (its font included), and no locales.
case_name="os-release-debian-13, no group"
dry_run os-release-debian-13
[[ $status -eq 0 ]] || fail "exit status $status"
expect_package fonts-dejavu-core
expect_no_package libmpfr-dev
! grep -q 'locale' <<<"$out" || fail "locales without --test"

# A system it does not know: refused, saying which releases it knows.
case_name="os-release-ubuntu-24.04"
dry_run os-release-ubuntu-24.04 --test
[[ $status -eq 1 ]] || fail "exit status $status, not 1"
grep -q 'Ubuntu 24.04 LTS (noble) is not a release this script knows' <<<"$out" ||
  fail "no message naming the system: $out"

# Nothing that changes the system ran.
case_name="shims"
[[ ! -e "$work/called" ]] || fail "called: $(cat "$work/called")"

if [[ $failures -gt 0 ]]; then
  echo "$failures failures"
  exit 1
fi
echo "install-deps: both Debian releases, their fonts and locales, as expected"
