# Sourced by the test scripts: skip (exit 77, which CTest counts as skipped), fail, and a skip
# when a tool the test drives is missing.
skip() {
  echo "skipped: $*"
  exit 77
}
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
  done
}
