// A library opened at run time: loaded once and shared, or refused with a reason that names
// what is missing, and never loaded by asking whether it is there.
#include "engine/core/lazy_library.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct MathApi {
    double (*cbrt)(double) = nullptr;
    double (*missingOne)(double) = nullptr;
};

std::string BindCbrt(void* handle, MathApi& api) {
    api.cbrt = reinterpret_cast<double (*)(double)>(Engine::detail::LibrarySymbol(handle, "cbrt"));
    return api.cbrt ? "" : "cbrt";
}

std::string BindMissing(void* handle, MathApi& api) {
    api.missingOne = reinterpret_cast<double (*)(double)>(Engine::detail::LibrarySymbol(handle, "rovanter_no_such_function"));
    return api.missingOne ? "" : "rovanter_no_such_function";
}

TEST(LazyLibrary, LoadsOnceAndCallsThroughWhatItBound) {
    Engine::LazyLibrary<MathApi> math("libm.so.6", BindCbrt);
    const MathApi* api = math.Load();
    ASSERT_NE(api, nullptr);
    EXPECT_DOUBLE_EQ(api->cbrt(27.0), 3.0);
    EXPECT_EQ(math.Load(), api);
    EXPECT_EQ(math.IfLoaded(), api);
}

TEST(LazyLibrary, WhatCannotBeLoadedOrBoundIsRefusedWithItsReason) {
    struct Case {
        const char* soname;
        Engine::LazyLibrary<MathApi>::Binder bind;
        const char* reason;
    };
    for (const Case& c : {Case{"librovanter-absent.so.9", BindCbrt, "cannot load librovanter-absent.so.9"},
                          Case{"libm.so.6", BindMissing, "libm.so.6 lacks rovanter_no_such_function"}}) {
        SCOPED_TRACE(c.soname);
        Engine::LazyLibrary<MathApi> library(c.soname, c.bind);
        EXPECT_EQ(library.IfLoaded(), nullptr);
        std::string error;
        EXPECT_EQ(library.Load(&error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        error.clear();
        EXPECT_EQ(library.Load(&error), nullptr) << "a refusal holds";
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(LazyLibrary, AskingWhetherItIsLoadedDoesNotLoadIt) {
    // A library this test executable does not link: only Load may bring it in.
    Engine::LazyLibrary<MathApi> absent("libz.so.1", BindMissing);
    if (Engine::detail::OpenLibrary("libz.so.1", false, nullptr) != nullptr) GTEST_SKIP() << "libz is already in the process";
    EXPECT_EQ(absent.IfLoaded(), nullptr);
    EXPECT_EQ(Engine::detail::OpenLibrary("libz.so.1", false, nullptr), nullptr) << "IfLoaded loaded it";
}

}  // namespace
