// The echo probe on real threads and Wine's ICMP echo, with the test-only IP Helper
// beside the program silencing 127.0.0.99 (Linux answers the rest of 127/8): answers
// and silence, a new request dropping what the one before had left, and the stop
// coming back within its bound while an echo waits for its 1-s time-out. Every wait is
// for the result or the thread it is about, bounded by what a loaded machine needs.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "net/ipv4_text.h"
#include "platform/win32/win32_echo_probe.h"
#include "win_temp.h"
#include "win_threads.h"

namespace {

constexpr std::uint32_t kTimeoutMs = 1000;

std::uint32_t Ip(const char* text) { return net::Ipv4FromText(text); }


struct Received {
  std::uint32_t generation;
  platform::EchoResult result;
};

class EchoProbeTest : public ::testing::Test {
 protected:
  EchoProbeTest() {
    std::ofstream file(script_, std::ios::binary);
    file << "no-echo 127.0.0.99\r\n";
    file.close();
    EXPECT_TRUE(file) << script_;
    ::SetEnvironmentVariableA("TUNRA_ADAPTERS_SCRIPT", script_.c_str());
  }
  ~EchoProbeTest() override { ::SetEnvironmentVariableA("TUNRA_ADAPTERS_SCRIPT", nullptr); }

  void Measure(std::uint32_t generation, const std::vector<std::uint32_t>& addresses) {
    probe.Measure(generation, addresses, kTimeoutMs,
                  [this](std::uint32_t g, const platform::EchoResult& r) { received.push_back({g, r}); });
  }
  // Delivers what has come (no window: the results wait for the call) until `done`
  // says so or `limitMs` has passed.
  template <typename Done>
  void DeliverUntilDone(Done done, DWORD limitMs) {
    const DWORD start = ::GetTickCount();
    while (!done() && ::GetTickCount() - start < limitMs) {
      ::Sleep(20);
      probe.DeliverResults();
    }
  }
  void DeliverUntil(std::size_t count, DWORD limitMs) {
    DeliverUntilDone([&] { return received.size() >= count; }, limitMs);
  }
  bool LastOf(std::uint32_t generation) const { return !received.empty() && received.back().generation == generation; }

  wintest::TempFolder temp_;
  std::string script_ = temp_.path() + "\\iphlpapi-script.txt";
  platform::win32::Win32EchoProbe probe{WM_APP};
  std::vector<Received> received;
};

TEST_F(EchoProbeTest, LoopbackAnswersAndTheSilencedAddressTimesOut) {
  const DWORD start = ::GetTickCount();
  Measure(7, {Ip("127.0.0.1"), Ip("127.0.0.99"), Ip("127.0.0.2")});
  DeliverUntil(3, 30000);
  const DWORD elapsed = ::GetTickCount() - start;
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0].generation, 7u);
  EXPECT_EQ(received[0].result.address, Ip("127.0.0.1"));
  EXPECT_TRUE(received[0].result.answered);
  EXPECT_LT(received[0].result.roundTripMs, kTimeoutMs);
  EXPECT_EQ(received[1].result.address, Ip("127.0.0.99"));
  EXPECT_FALSE(received[1].result.answered);
  EXPECT_TRUE(received[2].result.answered);
  EXPECT_GE(elapsed, 900u);  // the silence was waited for, once
  EXPECT_LT(elapsed, 3000u);
}

TEST_F(EchoProbeTest, ANewRequestDropsWhatTheOneBeforeHadLeft) {
  Measure(1, {Ip("127.0.0.99"), Ip("127.0.0.1"), Ip("127.0.0.2")});
  ::Sleep(100);  // the echo to 127.0.0.99 is waiting (on a slow machine: about to)
  Measure(2, {Ip("127.0.0.3")});
  DeliverUntilDone([&] { return LastOf(2); }, 30000);
  // A third request after the second's answer: the worker takes requests in turn, so
  // once the third is answered whatever was left of the first would have come.
  Measure(3, {Ip("127.0.0.4")});
  DeliverUntilDone([&] { return LastOf(3); }, 30000);
  ASSERT_TRUE(LastOf(3));
  EXPECT_TRUE(received.back().result.answered);
  received.pop_back();
  // An echo of request 1 already in flight comes back with its own generation; the
  // rest of request 1 is never sent.
  ASSERT_FALSE(received.empty());
  if (received.size() == 2) {
    EXPECT_EQ(received[0].generation, 1u);
    EXPECT_EQ(received[0].result.address, Ip("127.0.0.99"));
  }
  ASSERT_LE(received.size(), 2u);
  EXPECT_EQ(received.back().generation, 2u);
  EXPECT_EQ(received.back().result.address, Ip("127.0.0.3"));
  EXPECT_TRUE(received.back().result.answered);
}

TEST_F(EchoProbeTest, StopComesBackWithinItsBoundDuringAnEcho) {
  const int threads = wintest::ThreadsOfThisProcess();
  Measure(1, {Ip("127.0.0.99"), Ip("127.0.0.1")});
  ::Sleep(100);  // the echo to 127.0.0.99 is waiting (on a slow machine: about to)
  const DWORD start = ::GetTickCount();
  probe.Stop();
  // Well before the echo's own time-out, about 900 ms on.
  EXPECT_LT(::GetTickCount() - start, platform::win32::kStopWaitMs + 450);
  // Nothing is delivered after the stop, even once the echo has ended and the worker
  // with it (the process is down to the threads it had before).
  const DWORD end = ::GetTickCount() + 30000;
  while (wintest::ThreadsOfThisProcess() > threads && ::GetTickCount() < end) ::Sleep(20);
  EXPECT_EQ(wintest::ThreadsOfThisProcess(), threads);
  probe.DeliverResults();
  // Nor is anything measured: no worker starts again.
  Measure(2, {Ip("127.0.0.1")});
  EXPECT_EQ(wintest::ThreadsOfThisProcess(), threads);
  probe.DeliverResults();
  EXPECT_TRUE(received.empty());
}

}  // namespace
