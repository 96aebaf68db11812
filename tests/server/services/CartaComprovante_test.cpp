// Correction letters and proofs of delivery of a CT-e over REST: the
// letter's sequence per key, the corrections of the latest letter, the
// registered states, and the proof's picture (a bitmap only).
#include "ApoioCadastros.h"

using namespace trandor::test;
using Value = platform::dataset::Value;

namespace {

// A CT-e key has 44 digits: the literals hold the first 43, and chaveComDigito completes them. The
// two differ in one digit (000001234 against 000001235), so a sequence kept by anything less than
// the whole key would mix their letters.
const std::string kChave1 = chaveComDigito("3524031234567800019557001000001234110203040");
const std::string kChave2 = chaveComDigito("3524031234567800019557001000001235110203040");

// A bitmap of 1x1 pixel, 24 bits.
std::string Bitmap()
{
    // Built by hand so that its 58 bytes are known exactly: the proof test compares the stored
    // picture byte for byte and cuts this one short to get a broken one.
    std::string b = "BM";
    // Least significant byte first, as the bitmap format wants whatever the machine's own order
    // is: 58 is written 3A 00 00 00.
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto le16 = [&](uint16_t v) {
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>(v >> 8);
    };
    // 54 is the 14 bytes of the file header plus the 40 of the info header, where the pixels
    // begin; 58 adds the 4 bytes of the single row.
    le32(58), le32(0), le32(54);                 // file size, reserved, data offset
    le32(40), le32(1), le32(1), le16(1), le16(24); // info header
    le32(0), le32(4), le32(2835), le32(2835), le32(0), le32(0);
    // The length is given because the row holds zero bytes, and a string made from the bare
    // literal would end at the first one. Three bytes are the pixel (blue, green, red) and the
    // fourth pads the row to a multiple of 4.
    b += std::string("\x00\x00\xff\x00", 4);
    return b;
}

// The bytes travel as text, in decimal and separated by ", ", followed by their count and the file
// name: a content of "BM" gives ["66, 77", 2, nome].
Json Upload(const std::string& bytes, const std::string& nome)
{
    std::string texto;
    // Read as unsigned, or a byte such as 0xFF would be written -1 where char is signed.
    for (unsigned char c : bytes)
        texto += (texto.empty() ? "" : ", ") + std::to_string(c);
    return Json::array({texto, bytes.size(), nome});
}

} // namespace

class CartaComprovante : public CadastrosTeste {
protected:
    // A new company for each test, so the lists asked by company hold just the rows the test made.
    void SetUp() override { emp_ = novaEmpresa(); }
    std::string e() const { return std::to_string(emp_); }
    static std::string carta() { return base("TfSMCTe_Carta_Correcao"); }
    static std::string comp() { return base("TfSMCTe_Comp_Entrega"); }

    // Key 0 asks for a new letter. NUMERO is not sent, so the number the tests read back is the
    // server's own.
    Json novaCarta(const std::string& chave, Json det)
    {
        return Json{{"CARTA_CORR_CTE_ID", 0}, {"EMPRESAS_ID", emp_}, {"CHAVE", chave}, {"CTe_Carta_Correcao_Det", det}};
    }
    int64_t idProva()
    {
        auto r = srv_->post(comp() + "CTe_Comp_Entrega",
                            Json{{"COMP_ENTREGA_ID", 0}, {"EMPRESAS_ID", emp_}, {"NOME_DOCUMENTO", "JOSE"}}.dump());
        EXPECT_TRUE(r && r->status == 200);
        // The answer is a list of rows and gives the new key as text, hence the conversion.
        return std::stoll(Json::parse(r->body)[0]["COMP_ENTREGA_ID"].get<std::string>());
    }
    int64_t emp_ = 0;
};

TEST_F(CartaComprovante, SequenciaDaCartaPorChaveEAUltimaCarta)
{
    const int64_t campo = itemCombo("CFOP", "CartaCorrecao_CTe");
    auto det = [&](const std::string& valor) {
        return Json::array({Json{{"CARTA_CORR_DET_CTE_ID", -1}, {"CAMPO_CORR_ID", campo}, {"VALOR_ALTERADO", valor},
                                 {"NUM_ITEM", 0}}});
    };
    // The letter of the other key goes between the two of kChave1 on purpose: a sequence kept by
    // company would number them 1 and 3, not 1 and 2.
    ASSERT_EQ(post(carta() + "CTe_Carta_Correcao", novaCarta(kChave1, det("PRIMEIRA"))), 200);
    ASSERT_EQ(post(carta() + "CTe_Carta_Correcao", novaCarta(kChave2, det("OUTRA CHAVE"))), 200);
    ASSERT_EQ(post(carta() + "CTe_Carta_Correcao", novaCarta(kChave1, det("SEGUNDA"))), 200);
    // The numbers are kept in the order of the server's list, so the comparisons check that order
    // too.
    auto numeros = [&](const std::string& chave) {
        std::vector<int64_t> v;
        Json l = get(carta() + "CTe_Carta_Correcao/" + e());
        for (const auto& c : l)
            if (c["CHAVE"] == chave)
                v.push_back(c["NUMERO"].get<int64_t>());
        return v;
    };
    EXPECT_EQ(numeros(kChave1), std::vector<int64_t>({1, 2}));
    EXPECT_EQ(numeros(kChave2), std::vector<int64_t>({1}));

    // The corrections of the latest letter of the key only.
    Json ult = get(carta() + "CarregaCartaEmitida/" + e() + "/" + kChave1);
    ASSERT_EQ(ult.size(), 1u);
    EXPECT_EQ(ult[0]["VALOR_ALTERADO"], "SEGUNDA");
    EXPECT_FALSE(ult[0]["DESCRICAO"].is_null());
    Json nada = get(carta() + "CarregaCartaEmitida/" + e() + "/" + std::string(44, '9'));
    EXPECT_EQ(nada, Json::array()) << nada.dump();

    // An update keeps the body's number and skips a correction of another letter.
    const int64_t id = inteiro("SELECT MAX(CARTA_CORR_CTE_ID) FROM CARTA_CORR_CTE WHERE EMPRESAS_ID = ?", {Value{emp_}});
    const int64_t alheia = inteiro("SELECT MIN(CARTA_CORR_DET_CTE_ID) FROM CARTA_CORR_DET_CTE");
    Json upd{{"CARTA_CORR_CTE_ID", id}, {"EMPRESAS_ID", emp_}, {"NUMERO", 7},
             {"CTe_Carta_Correcao_Det", Json::array({Json{{"CARTA_CORR_DET_CTE_ID", alheia}, {"VALOR_ALTERADO", "X"}}})}};
    // The address ends in 1 whatever the letter's key is: the row updated is the one whose
    // CARTA_CORR_CTE_ID is in the body, as the next check shows.
    ASSERT_EQ(put(carta() + "CTe_Carta_Correcao/1", upd), 200);
    EXPECT_EQ(inteiro("SELECT NUMERO FROM CARTA_CORR_CTE WHERE CARTA_CORR_CTE_ID = ?", {Value{id}}), 7);
    EXPECT_NE(texto("SELECT VALOR_ALTERADO FROM CARTA_CORR_DET_CTE WHERE CARTA_CORR_DET_CTE_ID = ?", {Value{alheia}}), "X");

    // Registered: "E", the event XML beside it.
    EXPECT_EQ(get(carta() + "CTe_Carta_Correcao_GravaXML_Encerrado/" + e() + "/" + std::to_string(id) +
                  "/E/Evento%20registrado/%3CprocEventoCTe%2F%3E")["result"][0],
              true);
    EXPECT_EQ(texto("SELECT C_STATUS FROM CARTA_CORR_CTE WHERE CARTA_CORR_CTE_ID = ?", {Value{id}}), "E");
    EXPECT_EQ(texto("SELECT ARQ_XML FROM CARTA_CORR_XML_CTE WHERE CARTA_CORR_CTE_ID = ?", {Value{id}}),
              "<procEventoCTe/>");
    // Deleted with its rows.
    EXPECT_EQ(del(carta() + "CTe_Carta_Correcao/" + e() + "/" + std::to_string(id)), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CARTA_CORR_DET_CTE WHERE CARTA_CORR_CTE_ID = ?", {Value{id}}), 0);
}

TEST_F(CartaComprovante, ComprovanteComImagemEEstados)
{
    const int64_t id = idProva();
    ASSERT_GT(id, 0);
    // The quotation marks, sent as %22, are part of the method's name in the address.
    const std::string url = comp() + "%22Grava_ArquivoImagem%22/" + e() + "/" + std::to_string(id);
    struct Caso {
        const char* nome;
        std::string bytes;
        bool aceito;
    };
    // The refused contents fail at different depths: plain text, another format's signature, and a
    // bitmap that starts with "BM" but ends after 20 bytes, 6 bytes into its info header.
    const Caso casos[] = {
        {"bitmap", Bitmap(), true},
        {"texto", "isto nao e uma imagem", false},
        {"png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\0'), false},
        {"bitmap truncado", Bitmap().substr(0, 20), false},
    };
    for (const auto& c : casos) {
        // Emptied before each case; otherwise the picture stored by the first one would still be
        // there when a refused upload is checked.
        executa("UPDATE COMP_ENTREGA SET IMG_ENTREGA = NULL WHERE COMP_ENTREGA_ID = ?", {Value{id}});
        auto r = srv_->post(url, Upload(c.bytes, "CompEntrega.bmp").dump());
        ASSERT_TRUE(r) << c.nome;
        EXPECT_EQ(Json::parse(r->body)["result"][0], c.aceito) << c.nome << ": " << r->body;
        const std::string guardada = texto("SELECT IMG_ENTREGA FROM COMP_ENTREGA WHERE COMP_ENTREGA_ID = ?", {Value{id}});
        EXPECT_EQ(guardada, c.aceito ? c.bytes : std::string("<null>")) << c.nome;
    }
    // The uploads leave no file behind in the temporary folder.
    const auto tmp = srv_->home() / "Temporários";
    if (std::filesystem::exists(tmp)) {
        for (const auto& f : std::filesystem::directory_iterator(tmp))
            EXPECT_EQ(f.path().filename().string().find("imagem-"), std::string::npos);
    }

    // Registered, then cancelled: two event rows, the proof ends "C". The
    // sequence of each event type counts the events of that CT-e only.
    const std::string chave(44, '5');
    // The proof was created without a key, and the sequences are asked by key.
    executa("UPDATE COMP_ENTREGA SET CHAVE_ACESSO = ? WHERE COMP_ENTREGA_ID = ?", {Value{chave}, Value{id}});
    auto seq = [&](const std::string& k, const std::string& letra) {
        return get(comp() + "Retorna_NumeroSequencial/" + e() + "/" + k + "/" + letra)["result"][0];
    };
    // With no event stored the next number is 1, for either type.
    EXPECT_EQ(seq(chave, "E"), 1);
    EXPECT_EQ(seq(chave, "C"), 1);
    EXPECT_EQ(seq("", "E"), 0);        // no key: nothing to tell
    EXPECT_EQ(seq(chave, "X"), 0);     // no such event type
    const std::string p = e() + "/" + std::to_string(id);
    EXPECT_EQ(get(comp() + "CTe_Comp_Entrega_GravaXML_Encerrado/" + p + "/E/Registrado/135000000000001/%3Ca%2F%3E")["result"][0],
              true);
    // One "E" event stored: its own sequence moves to 2, while that of "C" and that of another key
    // stay at 1.
    EXPECT_EQ(seq(chave, "E"), 2);
    EXPECT_EQ(seq(chave, "C"), 1);
    EXPECT_EQ(seq(std::string(44, '6'), "E"), 1);
    // The store repeated (its answer lost): nothing added. Its POST form takes the XML in the body.
    auto r = srv_->post(comp() + "CTe_Comp_Entrega_GravaXML_Encerrado/" + p,
                        Json::array({"E", "Registrado", "135000000000001", "<a/>"}).dump());
    ASSERT_TRUE(r);
    EXPECT_EQ(Json::parse(r->body)["result"][0], true) << r->body;
    // The same state and protocol sent a second time leave one event row, so a client may repeat a
    // store whose answer it did not get.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM COMP_ENTREGA_XML WHERE COMP_ENTREGA_ID = ?", {Value{id}}), 1);
    // The XML says nSeqEvento 4 although this is the first "C" event; the sequence checked below
    // must follow that number (4 + 1 = 5) and not the count of rows (1 + 1 = 2).
    r = srv_->post(comp() + "CTe_Comp_Entrega_GravaXML_Cancelado/" + p,
                   Json::array({"C", "Cancelado", "135000000000002", "<procEventoCTe><nSeqEvento>4</nSeqEvento></procEventoCTe>"}).dump());
    ASSERT_TRUE(r);
    EXPECT_EQ(Json::parse(r->body)["result"][0], true) << r->body;
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM COMP_ENTREGA_XML WHERE COMP_ENTREGA_ID = ?", {Value{id}}), 2);
    // State and protocol are joined to check both in one read: "C" followed by the protocol of the
    // cancelling event, which has replaced that of the registration.
    EXPECT_EQ(texto("SELECT C_STATUS || PROTOCOLO_COMP_ENT FROM COMP_ENTREGA WHERE COMP_ENTREGA_ID = ?", {Value{id}}),
              "C135000000000002");
    EXPECT_EQ(seq(chave, "E"), 2);
    EXPECT_EQ(seq(chave, "C"), 5);     // the highest registered number, plus one
    Json lista = get(comp() + "CTe_Comp_Entrega/" + e());
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0]["CTe_Comp_Entrega_Xml"].size(), 2u);
}
