// Dates and times from text (the server sends them): the general reading, the exact reading with a
// format, formatting, and time-span arithmetic. Input: a mode byte, then a format and a text separated
// by a 0xFF byte; the first 16 bytes after the mode byte also serve as two 64-bit numbers.
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/TimeSpan.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

int64_t Number(std::string_view bytes, size_t at) {
  uint64_t v = 0;
  for (size_t i = 0; i < 8 && at + i < bytes.size(); ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return static_cast<int64_t>(v);
}

int64_t Clamp(__int128 v) { return v > INT64_MAX ? INT64_MAX : v < INT64_MIN ? INT64_MIN : static_cast<int64_t>(v); }

}  // namespace

TIBBO_FUZZ_TARGET(datetime) {
  tibbo::fuzz::QuietLogs();
  static const bool clockFixed = [] {
    platform::Clock::SetLocalUtcOffset(TimeSpan::Zero);
    platform::Clock::SetFixedUtcNow(DateTime(2030, 7, 4, 12, 0, 0).Ticks());
    return true;
  }();
  (void)clockFixed;
  std::string_view input = tibbo::fuzz::AsText(data, size);
  if (input.empty()) return;
  const uint8_t mode = static_cast<uint8_t>(input[0]);
  input.remove_prefix(1);
  const auto parts = tibbo::fuzz::Split(input, '\xff', 2);
  const std::string_view format = parts[0];
  const std::string_view text = parts.size() > 1 ? parts[1] : parts[0];

  // Reading: any text, any format; nothing throws, every answer is a valid date.
  if (std::optional<DateTime> v = DateTime::Parse(text)) FUZZ_CHECK(v->Ticks() >= DateTime::MinTicks && v->Ticks() <= DateTime::MaxTicks);
  if (std::optional<DateTime> v = DateTime::ParseExact(text, format))
    FUZZ_CHECK(v->Ticks() >= DateTime::MinTicks && v->Ticks() <= DateTime::MaxTicks);

  // Writing a date with the input's format, and reading it back with the same format.
  const int64_t a = Number(input, 0), b = Number(input, 8);
  const DateTime date(static_cast<int64_t>(static_cast<uint64_t>(a) % static_cast<uint64_t>(DateTime::MaxTicks + 1)));
  const std::string written = date.ToString(format);
  (void)DateTime::ParseExact(written, format);

  // Round trips that must hold: the round-trip pattern, and month names with a year.
  if (mode & 1) {
    FUZZ_CHECK(DateTime::ParseExact(date.ToString("o"), "o") == date);
    FUZZ_CHECK(DateTime::Parse(date.ToString("o")) == date);
    const DateTime firstOfMonth(date.Year(), date.Month(), 1);
    FUZZ_CHECK(DateTime::Parse(date.ToString("MMMM yyyy")) == firstOfMonth);
    // A time alone is today's, with or without minutes.
    const DateTime today = DateTime::Today();
    FUZZ_CHECK(DateTime::Parse(date.ToString("h tt")) == today.AddHours(date.Hour()));
    FUZZ_CHECK(DateTime::Parse(date.ToString("h:mm tt")) == today.AddHours(date.Hour()).AddMinutes(date.Minute()));
    FUZZ_CHECK(DateTime::Parse(date.ToString("s")) == date.AddTicks(-(date.Ticks() % TimeSpan::TicksPerSecond)));
  }

  // Spans clamp at their ends instead of wrapping.
  const TimeSpan x(a), y(b);
  FUZZ_CHECK((x + y).Ticks() == Clamp(static_cast<__int128>(a) + b));
  FUZZ_CHECK((x - y).Ticks() == Clamp(static_cast<__int128>(a) - b));
  double units = 0;
  std::memcpy(&units, &b, sizeof units);
  const TimeSpan fromSeconds = TimeSpan::FromSeconds(units);
  if (std::isnan(units)) FUZZ_CHECK(fromSeconds == TimeSpan::MaxValue);
  (void)fromSeconds.ToString();
  (void)date.Add(x).AddMonths(static_cast<int32_t>(b)).AddYears(static_cast<int32_t>(a)).ToString();
}
