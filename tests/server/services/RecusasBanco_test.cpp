// Writes the database refuses for the user's data answer 400 with a message
// the screen shows as it is; the engine's text stays in the log.
#include "ApoioCadastros.h"

using namespace trandor::test;

namespace {

// Sends writes that break a database rule and checks both the 400 status and the exact Portuguese
// sentence in the answer. One department is stored first; the cases then collide with its code or
// exceed the length of its description, on insert and on update. At the end the table is read
// directly to show that the stored row is the only one and is unchanged.
class RecusasBanco : public CadastrosTeste {
protected:
    // Status and the answer's text.
    static std::pair<int, std::string> envia(const std::string& verbo, const std::string& caminho, const Json& corpo)
    {
        auto r = verbo == "POST" ? srv_->post(caminho, corpo.dump()) : srv_->put(caminho, comVersao(caminho, corpo).dump());
        EXPECT_TRUE(r) << caminho;
        if (!r)
            return {-1, {}};
        // Parsing without exceptions: a JSON string loses its quotes and can be compared with the
        // message, and a body that is not JSON comes back raw, so that a failure shows it.
        auto j = Json::parse(r->body, nullptr, false);
        return {r->status, j.is_string() ? j.get<std::string>() : r->body};
    }
};

TEST_F(RecusasBanco, CodigoRepetidoETextoLongoSao400ComMensagemEmPortugues)
{
    const std::string dep = base("TfSMDepartamento") + "Departamento";
    ASSERT_EQ(post(dep, Json{{"DEPARTAMENTO_ID", 0}, {"ID_INTERNO", 4711}, {"DESCRICAO", "Fiscal"}}), 200);
    const int64_t id = inteiro("SELECT DEPARTAMENTO_ID FROM DEPARTAMENTO WHERE ID_INTERNO = 4711");

    struct Caso {
        const char* nome;
        const char* verbo;
        Json corpo;
        std::string esperado;
    };
    // The limit is 255, so 256 characters is the shortest text that must fail. The insert uses the
    // free code 4712, so that only the length can be the reason.
    const Caso casos[] = {
        {"código em uso", "POST", Json{{"DEPARTAMENTO_ID", 0}, {"ID_INTERNO", 4711}, {"DESCRICAO", "Outro"}},
         "Já existe um registro com este código."},
        {"texto longo na inclusão", "POST",
         Json{{"DEPARTAMENTO_ID", 0}, {"ID_INTERNO", 4712}, {"DESCRICAO", std::string(256, 'x')}},
         "O campo Descrição aceita no máximo 255 caracteres."},
        {"texto longo na alteração", "PUT", Json{{"DEPARTAMENTO_ID", id}, {"DESCRICAO", std::string(300, 'y')}},
         "O campo Descrição aceita no máximo 255 caracteres."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto [status, texto] = envia(c.verbo, std::string(dep) + (std::string(c.verbo) == "PUT" ? "/1" : ""), c.corpo);
        EXPECT_EQ(status, 400);
        EXPECT_EQ(texto, c.esperado);
    }
    // Nothing of the refused writes was kept.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM DEPARTAMENTO WHERE ID_INTERNO IN (4711, 4712)"), 1);
    EXPECT_EQ(texto("SELECT DESCRICAO FROM DEPARTAMENTO WHERE DEPARTAMENTO_ID = ?", {id}), "Fiscal");
}

} // namespace
