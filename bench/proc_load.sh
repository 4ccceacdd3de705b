# Sourced by the load benches: measure_load PID SECONDS watches a running program for that
# long and prints its share of a core, its resident memory and its threads, read from /proc.
measure_load() {
  local pid="$1" seconds="$2" hz t0 t1 c0 c1 rss hwm threads
  ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  hz="$(getconf CLK_TCK)"
  t0="$(date +%s.%N)"
  c0="$(ticks)"
  sleep "$seconds"
  c1="$(ticks)"
  t1="$(date +%s.%N)"
  rss="$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")"
  hwm="$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")"
  threads="$(awk '/^Threads/ {print $2}' "/proc/$pid/status")"
  kill -0 "$pid" 2>/dev/null || { echo "the program ended during the measurement" >&2; return 1; }
  awk -v c="$((c1 - c0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" -v rss="$rss" -v hwm="$hwm" \
    -v th="$threads" 'BEGIN {
      printf "cpu %.2f %% of a core, resident %.1f MB (peak %.1f MB), %d threads",
        100 * c / hz / (t1 - t0), rss / 1024, hwm / 1024, th }'
}
