/*
 * Builds a short-lived CA and a server certificate by running the openssl command, and hands the
 * same set to each caller in the process. The first call of Get goes through Make, which works in
 * a fixed order: CA, server key with its request, then the signed certificate. Holder owns the
 * folder, so its destruction deletes the files.
 */
#include "tests/engine/net/test_certificates.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace RovanterTest {
namespace {

void Run(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
}

struct Holder {
    TestCertificates certs;
    ~Holder() {
        std::error_code ec;
        std::filesystem::remove_all(certs.folder, ec);
    }
};

std::unique_ptr<Holder> Make() {
    auto h = std::make_unique<Holder>();
    std::string tmpl = (std::filesystem::temp_directory_path() / "rovanter-certs-XXXXXX").string();
    // mkdtemp rewrites the X's in place, so tmpl holds the real folder name only after this call.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    auto& c = h->certs;
    c.folder = tmpl;
    c.caFile = c.folder + "/ca.pem";
    c.certFile = c.folder + "/server.pem";
    c.keyFile = c.folder + "/server.key";
    const std::string d = c.folder;
    std::ofstream(d + "/ext.cnf") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                  << "basicConstraints=CA:FALSE\n";
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    Run("openssl req -x509" + ec + " -keyout " + d + "/ca.key -out " + c.caFile +
        " -days 2 -subj /CN=RovanterTestCA -addext basicConstraints=critical,CA:TRUE"
        " -addext keyUsage=critical,keyCertSign,cRLSign");
    Run("openssl req" + ec + " -keyout " + c.keyFile + " -out " + d + "/server.csr -subj /CN=127.0.0.1");
    // The address and host name enter the certificate here, from ext.cnf, since the request
    // carries only a subject.
    Run("openssl x509 -req -in " + d + "/server.csr -CA " + c.caFile + " -CAkey " + d +
        "/ca.key -CAcreateserial -days 2 -out " + c.certFile + " -extfile " + d + "/ext.cnf");
    return h;
}

}  // namespace

const TestCertificates& TestCertificates::Get() {
    static std::unique_ptr<Holder> holder = Make();
    return holder->certs;
}

}  // namespace RovanterTest
