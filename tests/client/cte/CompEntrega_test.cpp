// The proof of delivery against the real server and the stub authority: the
// picture uploaded apart from the record, the event with the delivery's date
// and time, the hash over the picture and the key, one NF-e item per
// invoice of the CT-e and the company's sequence number; its cancellation;
// a proof without a picture never hashes a file another proof left behind.
#include "tests/client/cte/BaseCTeTeste.h"
#include "tests/client/cte/RecusaGravacaoTeste.h"

#include "client/cte/uGravacoesPendentes.h"

#include "client/cte/uDmCTe_Comp_Entrega.h"
#include "client/cte/uLeituraCampos.h"
#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/print/FiscCTeDACTEFR.h"

using namespace trandor::client;
using namespace trandor::client::teste;

namespace {

// A 2x2 24-bit Windows bitmap whose header agrees with its size.
std::string Bitmap(unsigned char tom)
{
    std::string b(70, '\0');
    auto u32 = [&](int pos, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[pos + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    u32(2, 70);
    u32(10, 54);
    u32(14, 40);
    u32(18, 2);
    u32(22, 2);
    b[26] = 1;
    b[28] = 24;
    u32(34, 16);
    for (int i = 54; i < 70; ++i) b[i] = static_cast<char>(tom);
    return b;
}

class CompEntrega : public BaseCTeTeste {
protected:
    void SetUp() override
    {
        BaseCTeTeste::SetUp();
        ligaAutoridade();
        comp = std::make_unique<TfDmCTe_Comp_Entrega>(dm.get());
        dm->DACTE().Saidas.preview = [this](auto&, auto&, const std::string&) { ++impressos; };
        dm->DACTE().Saidas.imprimir = [this](auto&, auto&) { ++impressos; };
    }
    void TearDown() override
    {
        comp.reset();
        BaseCTeTeste::TearDown();
    }

    // A stored proof of the key (with the picture, when given); its id.
    int novaProva(const std::string& chave, const std::string& imagem)
    {
        comp->ConsultarCTe_Comp_Entrega(0);
        comp->Incluir();
        auto& c = *comp->FDMemTableCTe_Comp_Entrega;
        c.fieldByName("DATA_ENTREGA").setValue(std::string("16/12/2026"));
        c.fieldByName("HORA_ENTREGA").setValue(std::string("14:30:05"));
        c.fieldByName("CHAVE_ACESSO").setValue(chave);
        c.fieldByName("PROTOCOLO").setValue(std::string("135240000000001"));
        c.fieldByName("NUM_DOCUMENTO").setValue(std::string("123456789"));
        c.fieldByName("NOME_DOCUMENTO").setValue(std::string("JOSE DA SILVA"));
        c.fieldByName("LATITUDE").setValue(std::string("-23,550520"));
        c.fieldByName("LONGITUDE").setValue(std::string("-46,633308"));
        EXPECT_TRUE(comp->Gravar()) << dialogos.resumo();
        EXPECT_GT(comp->Id_Retorno, 0);
        EXPECT_TRUE(comp->GravaImagem(comp->Id_Retorno, imagem));
        EXPECT_FALSE(std::filesystem::exists(DirTemporarios / "CompEntrega.bmp"));
        return comp->Id_Retorno;
    }

    std::string campo(int id, const std::string& c)
    {
        return sql("SELECT " + c + " FROM COMP_ENTREGA WHERE COMP_ENTREGA_ID = " + std::to_string(id));
    }

    std::unique_ptr<TfDmCTe_Comp_Entrega> comp;
    int impressos = 0;
};

} // namespace

TEST_F(CompEntrega, ImagemEnviadaHashDoEventoECancelamento)
{
    const std::string chave = importaAutorizado(5301);
    const std::string bmp = Bitmap(0x7F);
    const int id = novaProva(chave, bmp);
    EXPECT_EQ(campo(id, "OCTET_LENGTH(IMG_ENTREGA)"), "70");

    stub->rota("/RecepcaoEvento_4.00", "", RetEvento(chave, "110180", 1, "135260000000041"));
    dialogos.respostas = {mrYes};
    comp->EmitirCTe_Comp_Entrega(id);
    ASSERT_EQ(stub->quantidade(), 1u) << dialogos.resumo();
    const std::string pedido = stub->recebidas()[0].body;
    EXPECT_NE(pedido.find("<tpEvento>110180</tpEvento>"), std::string::npos);
    EXPECT_NE(pedido.find("<nSeqEvento>1</nSeqEvento>"), std::string::npos);
    EXPECT_NE(pedido.find("<nProt>135240000000001</nProt><dhEntrega>2026-12-16T14:30:05"), std::string::npos) << pedido;
    EXPECT_NE(pedido.find("<nDoc>123456789</nDoc><xNome>JOSE DA SILVA</xNome>"), std::string::npos) << pedido;
    // The delivery's times in the zone of the event's own time (the company's state).
    auto fuso = [&pedido](const std::string& tag) {
        const size_t i = pedido.find("</" + tag + ">");
        return i == std::string::npos || i < 6 ? std::string() : pedido.substr(i - 6, 6);
    };
    ASSERT_EQ(fuso("dhEvento").front(), '-') << pedido;
    EXPECT_EQ(fuso("dhEntrega"), fuso("dhEvento")) << pedido;
    EXPECT_EQ(fuso("dhHashEntrega"), fuso("dhEvento")) << pedido;
    // The hash: Base64 of the SHA-1 of the key followed by the picture's Base64.
    EXPECT_NE(pedido.find("<hashEntrega>" + fisc::CalcularHashDados(bmp, chave) + "</hashEntrega>"), std::string::npos)
        << pedido;
    EXPECT_NE(fisc::CalcularHashDados(bmp, chave), fisc::CalcularHashDados(bmp, cte_teste::ChaveNFe(1)));
    EXPECT_NE(pedido.find("<infEntrega><chNFe>" + cte_teste::ChaveNFe(101) + "</chNFe></infEntrega><infEntrega><chNFe>" +
                          cte_teste::ChaveNFe(102) + "</chNFe></infEntrega>"),
              std::string::npos)
        << pedido;
    EXPECT_TRUE(dialogos.viuMensagem("Evento de Comprovante de Entrega CT-e registrado com sucesso\r\rProtocolo :"
                                     "135260000000041"))
        << dialogos.resumo();
    EXPECT_EQ(campo(id, "C_STATUS || PROTOCOLO_COMP_ENT"), "E135260000000041");
    EXPECT_EQ(impressos, 1);

    // Printing a cancellation that never happened.
    comp->ImpEventoCanc(id);
    EXPECT_TRUE(dialogos.viuMensagem("Arquivo XML do Evento não informado"));

    // The cancellation: the first of its type for this CT-e, the proof's protocol.
    stub->limpar();
    stub->rota("/RecepcaoEvento_4.00", "", RetEvento(chave, "110181", 1, "135260000000042"));
    dialogos.respostas = {mrYes};
    comp->CancelarCTe_Comp_Entrega(id);
    ASSERT_EQ(stub->quantidade(), 1u) << dialogos.resumo();
    const std::string canc = stub->recebidas()[0].body;
    EXPECT_NE(canc.find("<tpEvento>110181</tpEvento>"), std::string::npos);
    EXPECT_NE(canc.find("<nSeqEvento>1</nSeqEvento>"), std::string::npos);
    EXPECT_NE(canc.find("<nProtCE>135260000000041</nProtCE>"), std::string::npos) << canc;
    EXPECT_EQ(campo(id, "C_STATUS"), "C");
    comp->ImpEventoCanc(id);
    EXPECT_EQ(impressos, 3);
}

TEST_F(CompEntrega, SemImagemNaoUsaArquivoDeOutraProvaEUploadRecusado)
{
    const std::string chave = importaAutorizado(5302);
    // A picture left beside the program (where earlier versions kept the one hashed).
    std::ofstream(ExeDiretorio / "Img_Entrega.bmp", std::ios::binary) << Bitmap(0x10);
    const int id = novaProva(chave, "");
    dialogos.respostas = {mrYes};
    comp->EmitirCTe_Comp_Entrega(id);
    EXPECT_EQ(stub->quantidade(), 0u);
    EXPECT_TRUE(dialogos.viuErro("Falha ao transmitir o Evento de Comprovante de Entrega CT-e.")) << dialogos.resumo();
    EXPECT_EQ(campo(id, "COALESCE(C_STATUS, '')"), "");
    // Bytes that are no bitmap are refused by the server.
    EXPECT_FALSE(comp->GravaImagem(id, "nao e uma imagem"));
    EXPECT_EQ(campo(id, "COALESCE(OCTET_LENGTH(IMG_ENTREGA), 0)"), "0");
}

// The sequence number is per CT-e and per event type: the first proof of a
// fresh CT-e is 1 even when the company has proofs of other CT-e, the
// second of the same CT-e 2; a lookup that fails sends nothing.
TEST_F(CompEntrega, SequenciaPorCTeEPorTipoDeEvento)
{
    const std::string outraChave = importaAutorizado(5310);
    const std::string chave = importaAutorizado(5311);
    // Proofs registered on another CT-e of the company.
    const std::string bmp = Bitmap(0x33);
    int protocolo = 50;
    auto registra = [&](int id, const std::string& k, int seqEsperada) {
        stub->limpar();
        stub->rota("/RecepcaoEvento_4.00", "", RetEvento(k, "110180", seqEsperada, "1352600000000" + std::to_string(++protocolo)));
        dialogos.respostas = {mrYes};
        comp->EmitirCTe_Comp_Entrega(id);
        ASSERT_EQ(stub->quantidade(), 1u) << dialogos.resumo();
        EXPECT_NE(stub->recebidas()[0].body.find("<nSeqEvento>" + std::to_string(seqEsperada) + "</nSeqEvento>"),
                  std::string::npos)
            << k << " " << seqEsperada;
        EXPECT_EQ(campo(id, "C_STATUS"), "E") << dialogos.resumo();
    };
    registra(novaProva(outraChave, bmp), outraChave, 1);
    registra(novaProva(outraChave, bmp), outraChave, 2);
    registra(novaProva(chave, bmp), chave, 1);
    registra(novaProva(chave, bmp), chave, 2);

    // The server cannot tell the sequence: the event is not sent, and says why.
    const int id = novaProva(chave, bmp);
    executa("ALTER TABLE COMP_ENTREGA_XML ALTER COLUMN ARQ_XML TO ARQ_XML_FORA");
    stub->limpar();
    dialogos.mensagens.clear();
    dialogos.respostas = {mrYes};
    comp->EmitirCTe_Comp_Entrega(id);
    EXPECT_EQ(stub->quantidade(), 0u);
    EXPECT_TRUE(dialogos.viuMensagem("Não foi possível obter do servidor o número sequencial do evento. O evento não "
                                     "foi transmitido."))
        << dialogos.resumo();
}

// A proof the authority registered but the server refused to store: its XML
// is kept in the company's events folder, the failure is said, the store is
// kept on disk and made by a later attempt.
TEST_F(CompEntrega, RegistradaERecusadaPeloServidorFicaPendente)
{
    const std::string chave = importaAutorizado(5320);
    const int id = novaProva(chave, Bitmap(0x44));
    RecusaGravacao recusa(*srv, "COMP_ENTREGA_XML");
    stub->rota("/RecepcaoEvento_4.00", "", RetEvento(chave, "110180", 1, "135260000000071"));
    dialogos.respostas = {mrYes, mrOk, mrYes, mrNo};   // send; registered; try again: yes, then no
    comp->EmitirCTe_Comp_Entrega(id);
    ASSERT_EQ(stub->quantidade(), 1u) << dialogos.resumo();
    EXPECT_TRUE(dialogos.viuMensagem("Evento de Comprovante de Entrega CT-e registrado com sucesso\r\rProtocolo :"
                                     "135260000000071"))
        << dialogos.resumo();
    int perguntas = 0;
    bool dito = false;
    for (const auto& m : dialogos.mensagens) {
        perguntas += m.texto.rfind("O comprovante de entrega foi registrado pela SEFAZ, mas não foi possível gravar o evento", 0) == 0;
        dito = dito || (m.tipo == TTipoMensagem::Erro &&
                        m.texto.find("não foi gravado no servidor") != std::string::npos &&
                        m.texto.find("gravação fica pendente") != std::string::npos);
    }
    EXPECT_EQ(perguntas, 2) << dialogos.resumo();
    EXPECT_TRUE(dito) << dialogos.resumo();
    EXPECT_EQ(campo(id, "COALESCE(C_STATUS, '')"), "");
    // The local copy of the registered event, one file named as the
    // component names it (type, key and the layout's three-digit sequence).
    std::vector<std::string> copias;
    for (const auto& f : std::filesystem::recursive_directory_iterator(ExeDiretorio / "XML"))
        if (f.path().filename().string().find(chave) != std::string::npos &&
            f.path().filename().string().find("procEventoCTe") != std::string::npos)
            copias.push_back(f.path().filename().string());
    EXPECT_EQ(copias, std::vector<std::string>{"110180" + chave + "001-procEventoCTe.xml"});
    TGravacoesPendentes pendentes;
    ASSERT_EQ(pendentes.Itens().size(), 1u);
    EXPECT_EQ(pendentes.Itens()[0].metodo, "CTe_Comp_Entrega_GravaXML_Encerrado");
    // Still refused: kept. Accepted: stored once, and nothing is left.
    EXPECT_FALSE(pendentes.Repete());
    recusa.Libera();
    EXPECT_TRUE(pendentes.Repete());
    EXPECT_TRUE(pendentes.Itens().empty());
    EXPECT_EQ(campo(id, "C_STATUS || PROTOCOLO_COMP_ENT"), "E135260000000071");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM COMP_ENTREGA_XML WHERE COMP_ENTREGA_ID = " + std::to_string(id)), "1");
    // The next proof of this CT-e counts the stored one.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM COMP_ENTREGA_XML WHERE C_STATUS = 'E'"), "1");
}
