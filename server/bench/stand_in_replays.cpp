// The stand-in replays, for a build without the game's replay check: the figures then measure
// the service and its store without the cost of playing a stop again.
#include <nlohmann/json.hpp>

#include "bench_replays.h"
#include "secrets.h"
#include "stand_in_verifier.h"

namespace {

class StandInReplays : public BenchReplays {
  public:
    std::string name() const override { return "stand-in replays, no stop played again"; }
    std::string serverVerifier() const override { return "stand-in"; }
    void verify(int i) const override {
        pitcrew::server::StandInVerifier verifier;
        verifier.check(text(i));
    }
    Upload upload(int i) const override {
        return {pitcrew::server::base64Encode(text(i)), 40000 + i % 1000};
    }

  private:
    static std::string text(int i) {
        return nlohmann::json{{"build", pitcrew::server::StandInVerifier::kBuild},
                              {"finished", true},
                              {"time", double(40000 + i % 1000) / 1000.0},
                              {"steps", 30},
                              {"nonce", pitcrew::server::randomId()}}
            .dump();
    }
};

}  // namespace

std::unique_ptr<BenchReplays> benchReplays() {
    return std::make_unique<StandInReplays>();
}
