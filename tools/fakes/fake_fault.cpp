#include "fakes/fake_fault.h"

std::optional<FakeReply> faultReply(FakeFault fault) {
  switch (fault) {
    case FakeFault::ServerError:
      return FakeReply::json({{"message", "Internal server error"}}, 500);
    case FakeFault::Drop: {
      FakeReply reply;
      reply.drop = true;
      return reply;
    }
    case FakeFault::Garbage: {
      FakeReply reply =
          FakeReply::text("<html><body>Service temporarily unavailable</body></html>");
      reply.contentType = "text/html; charset=utf-8";
      return reply;
    }
    case FakeFault::Silent:
      return FakeReply::silence();
    case FakeFault::Deep:
      return FakeReply::deepJson(kFakeDeepNesting);
    case FakeFault::Drip:
      return FakeReply::endless(kFakeDripMs);
    case FakeFault::Flood:
      return FakeReply::endless(0);
    case FakeFault::HugeLength:
      return FakeReply::announcing(kFakeHugeLength);
    case FakeFault::None:
    case FakeFault::Slow:
    case FakeFault::HalfBody:
      break;
  }
  return std::nullopt;
}

FakeReply withFault(FakeFault fault, FakeReply normal, int slowDelayMs) {
  if (auto replaced = faultReply(fault)) return *replaced;
  if (fault == FakeFault::Slow) normal.delayMs = slowDelayMs;
  if (fault == FakeFault::HalfBody) normal.halfBody = true;
  return normal;
}
