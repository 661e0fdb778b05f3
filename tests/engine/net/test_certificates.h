// A throw-away CA and a server certificate for 127.0.0.1 and localhost, made with the openssl
// command in a temporary folder when the first test asks for them.
#pragma once

#include <string>

namespace RovanterTest {

struct TestCertificates {
    std::string folder;
    std::string caFile;
    std::string certFile;
    std::string keyFile;

    // Made once per test process; the folder is removed at exit.
    static const TestCertificates& Get();
};

}  // namespace RovanterTest
