#pragma once

#include <QMetaType>
#include <optional>

#include "fakes/fake_server.h"

// Ways an outside server can misbehave, shared by every fake.
enum class FakeFault {
  None,         // answers normally
  ServerError,  // status 500 with a JSON error body
  Drop,         // closes the connection without answering
  Slow,         // answers normally, but only after the fake's slow delay (on the kiosk clock)
  Garbage,      // status 200 with a body that is not JSON
  Silent,       // accepts the request and never answers; the connection stays open
  HalfBody,     // announces the normal answer, sends half of it and closes
  Deep,         // status 200 with JSON nested far too deeply to decode
  Drip,         // status 200, chunked, one byte a second on the kiosk clock, never ending
  Flood,        // status 200, chunked, as fast as the client reads, never ending
  HugeLength,   // status 200 announcing 10 GB, then silence
};
Q_DECLARE_METATYPE(FakeFault)

// The depth of the Deep fault's answer.
inline constexpr int kFakeDeepNesting = 300000;

inline constexpr int kFakeDripMs = 1000;
inline constexpr qint64 kFakeHugeLength = 10'000'000'000;

// The answer a fault gives in place of the normal one; nullopt for None, Slow and HalfBody
// (they change the normal answer instead, see withFault).
std::optional<FakeReply> faultReply(FakeFault fault);

// The normal answer, or what the fault turns it into.
FakeReply withFault(FakeFault fault, FakeReply normal, int slowDelayMs);
