// When the accessibility bridge starts: only with a bus, never with NO_AT_BRIDGE=1, and
// without a word when there is none; a module that cannot be found is named in one line.
#include "platform/access/AccessBridge.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Sets the variables the bridge reads for one case and puts them back afterwards.
class Environment {
public:
    explicit Environment(const std::map<std::string, std::string>& values) {
        for (const char* name : {"NO_AT_BRIDGE", "AT_SPI_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY",
                                 "DBUS_SESSION_BUS_ADDRESS"}) {
            const char* old = std::getenv(name);
            saved.push_back({name, old != nullptr, old ? old : ""});
            unsetenv(name);
        }
        for (const auto& [name, value] : values)
            setenv(name.c_str(), value.c_str(), 1);
    }
    ~Environment() {
        for (const Saved& s : saved) {
            if (s.present)
                setenv(s.name.c_str(), s.value.c_str(), 1);
            else
                unsetenv(s.name.c_str());
        }
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    struct Saved {
        std::string name;
        bool present;
        std::string value;
    };
    std::vector<Saved> saved;
};

TEST(AccessBridge, StartsOnlyWithABusAndNeverWithNoAtBridge) {
    const std::string bus = "unix:path=/nonexistent/at-spi-bus";
    const struct {
        std::map<std::string, std::string> environment;
        bool present;
    } cases[] = {
        {{}, false},
        {{{"AT_SPI_BUS_ADDRESS", bus}}, true},
        {{{"AT_SPI_BUS_ADDRESS", bus}, {"NO_AT_BRIDGE", "1"}}, false},
        {{{"AT_SPI_BUS_ADDRESS", bus}, {"NO_AT_BRIDGE", "0"}}, true},
        {{{"AT_SPI_BUS_ADDRESS", ""}}, false},
        // A session bus that cannot be reached, an X display that is not there.
        {{{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/session-bus"}}, false},
        {{{"DISPLAY", ":65000"}}, false},
    };
    for (const auto& c : cases) {
        Environment environment(c.environment);
        testing::internal::CaptureStderr();
        const bool present = AccessBridge::BusPresent();
        AccessBridge bridge;
        const bool started = !c.present && bridge.Start("Test", "0");
        const std::string said = testing::internal::GetCapturedStderr();
        std::string names;
        for (const auto& [name, value] : c.environment)
            names += name + "=" + value + " ";
        EXPECT_EQ(present, c.present) << names;
        EXPECT_FALSE(started) << names;
        EXPECT_EQ(said, "") << names;
    }
}

TEST(AccessBridge, AModuleThatIsNotThereIsNamedInOneLineAndTheProgramGoesOn) {
    // The test program's folder holds no module, nor does the library folder beside it.
    Environment environment(
        std::map<std::string, std::string>{{"AT_SPI_BUS_ADDRESS", "unix:path=/nonexistent/x"}});
    testing::internal::CaptureStderr();
    AccessBridge bridge;
    EXPECT_FALSE(bridge.Start("Test", "0"));
    EXPECT_FALSE(bridge.Running());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("stepper: no accessibility bridge: stepper-access.so not found", 0), 0u)
        << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

} // namespace
