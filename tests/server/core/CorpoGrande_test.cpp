// A body larger than the server takes (LIMITE_CORPO_MB) is refused with 413
// and a text the client can show, a JSON text in Portuguese as every other
// refusal of the server is; announced by its length or sent in chunks alike.
#include "platform/rest/HttpListener.h"
#include "tests/support/server/ServidorTeste.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using trandor::test::ServidorTeste;

namespace {

void confereRecusa(const httplib::Result& r, const std::string& como)
{
    ASSERT_TRUE(r) << como;
    EXPECT_EQ(r->status, 413) << como;
    EXPECT_EQ(r->get_header_value("Content-Type").rfind("application/json", 0), 0u) << como;
    const auto texto = nlohmann::json::parse(r->body, nullptr, false);
    ASSERT_TRUE(texto.is_string()) << como << ": " << r->body;
    EXPECT_EQ(texto.get<std::string>(), platform::rest::kTextoCorpoGrande) << como;
    // ASCII only on the wire, as every answer of the server.
    for (unsigned char c : r->body)
        EXPECT_LT(c, 0x80) << como;
}

TEST(CorpoGrande, ABodyOverTheLimitIsRefusedWithATextTheClientShows)
{
    ServidorTeste::Opcoes o;
    o.limiteCorpoMB = 1;
    ServidorTeste srv(o);
    const std::string demais((1 << 20) + 1, ' ');

    confereRecusa(srv.post("/datasnap/rest/TfSMClientes/Clientes", demais), "Content-Length");

    auto cli = srv.cliente();
    size_t enviado = 0;
    auto r = cli->Post(
        "/datasnap/rest/TfSMClientes/Clientes",
        [&](size_t, httplib::DataSink& sink) {
            if (enviado >= demais.size()) {
                sink.done();
                return true;
            }
            const size_t n = std::min<size_t>(64 * 1024, demais.size() - enviado);
            sink.write(demais.data() + enviado, n);
            enviado += n;
            return true;
        },
        "application/json");
    confereRecusa(r, "chunked");

    // One within the limit still reaches its method.
    auto ok = srv.post("/datasnap/rest/TfSMClientes/Clientes", "{}");
    ASSERT_TRUE(ok);
    EXPECT_NE(ok->status, 413);
}

} // namespace
