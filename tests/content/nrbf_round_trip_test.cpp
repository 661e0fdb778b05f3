#include <gtest/gtest.h>

#include "content/scenario.h"

TEST(Tmp, Compiles) {
    Rovanter::Scenario s;
    auto bytes = Engine::Nrbf::Serialize(s);
    auto back = Engine::Nrbf::Deserialize<Rovanter::Scenario>(bytes);
    ASSERT_TRUE(back.value) << back.error;
}
