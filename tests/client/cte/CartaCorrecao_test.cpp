// The correction letter against the real server and the stub authority:
// the letter's lines become the event's corrections (a field item no longer
// known is left out, item 0 sends no item number), the registered event is
// stored and printed, and the next letter of the key starts with the last
// letter's lines and the next sequence number; a registered letter the
// server does not store is kept pending.
#include "tests/client/cte/BaseCTeTeste.h"
#include "tests/client/cte/RecusaGravacaoTeste.h"

#include "client/cte/uGravacoesPendentes.h"

#include "client/cte/uDmCTe_Carta_Correcao.h"
#include "client/cte/uLeituraCampos.h"
#include "fiscal/print/FiscCTeDACTEFR.h"

using namespace trandor::client;
using namespace trandor::client::teste;

namespace {

// Each test drives the letter's data module from the new letter to the stored event, counting
// prints instead of producing them. The server, the company and the CT-e module come from the base
// fixture.
class CartaCorrecao : public BaseCTeTeste {
protected:
    // The base runs first because it creates dm, which carta is built on; the field rows go in
    // before any test emits a letter.
    void SetUp() override
    {
        BaseCTeTeste::SetUp();
        ligaAutoridade();
        carta = std::make_unique<TfDmCTe_Carta_Correcao>(dm.get());
        // Preview and direct print add to the same counter, so a test sees how many times
        // something was printed but not by which way.
        dm->DACTE().Saidas.preview = [this](auto&, auto&, const std::string&) { ++impressos; };
        dm->DACTE().Saidas.imprimir = [this](auto&, auto&) { ++impressos; };
        // The correctable fields: CAPTION the field's tag, CTE_LEGENDA its group's.
        fontes.itens.appendRow({int64_t{901}, std::string("ide"), std::string("natOp")});
        // Only ids 901 and 902 are known here. The 777 that novaCarta uses is left out on purpose,
        // to stand for a field no longer in the table.
        fontes.itens.appendRow({int64_t{902}, std::string("infQ"), std::string("qCarga")});
    }
    void TearDown() override
    {
        // carta was built on the raw pointer of dm, so it goes before the base TearDown destroys
        // dm.
        carta.reset();
        BaseCTeTeste::TearDown();
    }

    // A new letter of the key with the lines, saved; its id.
    int novaCarta(const std::string& chave, bool comLinhas)
    {
        carta->ConsultarCTe_Carta_Correcao(0);
        carta->Incluir();
        carta->FDMemTableCTe_Carta_Correcao->fieldByName("CHAVE").setValue(chave);
        // When the key already has a registered letter, this call brings in that letter's lines
        // and tells the user so. That is why a letter made with comLinhas false can still end up
        // with three lines.
        carta->CarregaCartaEmitida(chave);
        // The three lines cover the three cases of the event: a known field with item 0, a known
        // field with item 1, and an unknown field id.
        if (comLinhas) {
            carta->NovaLinha(901, "Natureza da operação", 0, "PRESTACAO DE SERVICO DE TRANSPORTE");
            carta->NovaLinha(902, "Quantidade da carga", 1, "1250.0000");
            carta->NovaLinha(777, "Campo retirado da tabela", 0, "SEM EFEITO");
        }
        EXPECT_TRUE(carta->Gravar()) << dialogos.resumo();
        // The highest id is the letter just saved, because the company belongs to this fixture and
        // letters are saved one at a time.
        return std::stoi(sql("SELECT MAX(CARTA_CORR_CTE_ID) FROM CARTA_CORR_CTE WHERE EMPRESAS_ID = " +
                             std::to_string(EmpresaId)));
    }

    std::unique_ptr<TfDmCTe_Carta_Correcao> carta;
    // Counts over the whole test and is not reset between steps, so later checks expect the
    // running total.
    int impressos = 0;
};

} // namespace

TEST_F(CartaCorrecao, LinhasViramCorrecoesDoEventoEProximaCartaCopiaAsLinhas)
{
    const std::string chave = importaAutorizado(5201);
    const int id = novaCarta(chave, true);
    EXPECT_EQ(sql("SELECT NUMERO FROM CARTA_CORR_CTE WHERE CARTA_CORR_CTE_ID = " + std::to_string(id)), "1");
    // All three lines are stored, the unknown 777 included; it is dropped only when the event is
    // built.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CARTA_CORR_DET_CTE WHERE CARTA_CORR_CTE_ID = " + std::to_string(id)), "3");

    stub->rota("/RecepcaoEvento_4.00", "", RetEvento(chave, "110110", 1, "135260000000031"));
    // Answers the question asked before the event is sent.
    dialogos.respostas = {mrYes};
    carta->Emitir(id);
    // An assertion that stops the test, since the next line reads the first request received.
    ASSERT_EQ(stub->quantidade(), 1u) << dialogos.resumo();
    const std::string pedido = stub->recebidas()[0].body;
    EXPECT_NE(pedido.find("<tpEvento>110110</tpEvento>"), std::string::npos);
    EXPECT_NE(pedido.find("<nSeqEvento>1</nSeqEvento>"), std::string::npos);
    // The closing infCorrecao directly after valorAlterado proves that item 0 sends no
    // nroItemAlterado at all.
    EXPECT_NE(pedido.find("<infCorrecao><grupoAlterado>ide</grupoAlterado><campoAlterado>natOp</campoAlterado>"
                          "<valorAlterado>PRESTACAO DE SERVICO DE TRANSPORTE</valorAlterado></infCorrecao>"),
              std::string::npos)
        << pedido;
    // Item 1 is sent with two digits, as 01.
    EXPECT_NE(pedido.find("<infCorrecao><grupoAlterado>infQ</grupoAlterado><campoAlterado>qCarga</campoAlterado>"
                          "<valorAlterado>1250.0000</valorAlterado><nroItemAlterado>01</nroItemAlterado></infCorrecao>"),
              std::string::npos)
        << pedido;
    // The value typed for field 777 must not appear anywhere in the request.
    EXPECT_EQ(pedido.find("SEM EFEITO"), std::string::npos);
    EXPECT_TRUE(dialogos.viuMensagem("Evento de Carta de Correção CT-e registrado com sucesso\r\rChave de Acesso :" +
                                     chave + "\rProtocolo :135260000000031"))
        << dialogos.resumo();
    // The status becomes E once the authority's reply, cStat 135, has been stored.
    EXPECT_EQ(sql("SELECT C_STATUS FROM CARTA_CORR_CTE WHERE CARTA_CORR_CTE_ID = " + std::to_string(id)), "E");
    EXPECT_NE(sql("SELECT ARQ_XML FROM CARTA_CORR_XML_CTE WHERE CARTA_CORR_CTE_ID = " + std::to_string(id))
                  .find("procEventoCTe"),
              std::string::npos);
    EXPECT_EQ(impressos, 1) << dialogos.resumo();

    // Printed again from the list.
    carta->ImpEvento(id);
    // One print from Emitir plus this one from the stored event.
    EXPECT_EQ(impressos, 2);

    // The next letter of the key: the last letter's lines, number 2.
    dialogos.mensagens.clear();
    // No lines are added by the test here, so whatever the new letter holds was copied from the
    // first one. The messages were cleared so that the notice checked next can only come from this
    // call.
    const int id2 = novaCarta(chave, false);
    EXPECT_TRUE(dialogos.viuMensagem("Já existe uma Carta de Correção emitida para esta chave de acesso.\rPelas regras "
                                     "estabelecidas para emissão de uma nova carta,\ré necessario informar novamente os "
                                     "dados da carta emitida anteriormente.\rO sistema fará isso automaticamente."));
    EXPECT_EQ(sql("SELECT NUMERO FROM CARTA_CORR_CTE WHERE CARTA_CORR_CTE_ID = " + std::to_string(id2)), "2");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CARTA_CORR_DET_CTE WHERE CARTA_CORR_CTE_ID = " + std::to_string(id2)), "3");
    // The copy comes from the stored lines, not from the event sent: SEM EFEITO is there although
    // the authority never received it. Ordering by the detail id also checks that the lines keep
    // their order.
    EXPECT_EQ(sql("SELECT LIST(VALOR_ALTERADO, '|') FROM (SELECT VALOR_ALTERADO FROM CARTA_CORR_DET_CTE WHERE "
                  "CARTA_CORR_CTE_ID = " + std::to_string(id2) + " ORDER BY CARTA_CORR_DET_CTE_ID)"),
              "PRESTACAO DE SERVICO DE TRANSPORTE|1250.0000|SEM EFEITO");
}

// The reply is written out here because RetEvento always answers with cStat 135. This one carries
// 574 and no protocol, so the letter must stay without status and nothing may be printed.
TEST_F(CartaCorrecao, RecusaDaAutoridadeDeixaCartaNaoTransmitida)
{
    const std::string chave = importaAutorizado(5202);
    const int id = novaCarta(chave, true);
    stub->rota("/RecepcaoEvento_4.00", "",
               Soap("cteRecepcaoEventoResult",
                    "<retEventoCTe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\"><infEvento>"
                    "<tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>574</cStat><xMotivo>Rejeição: "
                    "Campo não pode ser corrigido</xMotivo><chCTe>" + chave + "</chCTe></infEvento></retEventoCTe>"));
    dialogos.respostas = {mrYes};
    carta->Emitir(id);
    EXPECT_TRUE(dialogos.viuErro("Falha ao transmitir o Evento de Carta de Correção CT-e.")) << dialogos.resumo();
    // COALESCE turns a null status into empty text, so null and empty both count as not
    // transmitted.
    EXPECT_EQ(sql("SELECT COALESCE(C_STATUS, '') FROM CARTA_CORR_CTE WHERE CARTA_CORR_CTE_ID = " + std::to_string(id)), "");
    EXPECT_EQ(impressos, 0);
}

// A letter the authority registered but the server refused to store: the
// failure is said, the event XML is kept in the company's events folder, the
// store is kept on disk and made once by a later attempt; the next letter of
// the key still gets the next number.
TEST_F(CartaCorrecao, RegistradaERecusadaPeloServidorFicaPendente)
{
    const std::string chave = importaAutorizado(5203);
    const int id = novaCarta(chave, true);
    // Set up only after novaCarta, which has to write to this same table; from here until Libera
    // the server refuses the store.
    RecusaGravacao recusa(*srv, "CARTA_CORR_CTE");
    stub->rota("/RecepcaoEvento_4.00", "", RetEvento(chave, "110110", 1, "135260000000032"));
    dialogos.respostas = {mrYes, mrOk, mrNo};   // send; registered; try again: no
    carta->Emitir(id);
    // Still a single request to the authority: what is offered again after the failure is the
    // store, not the event.
    ASSERT_EQ(stub->quantidade(), 1u) << dialogos.resumo();
    EXPECT_TRUE(dialogos.viuMensagem("Evento de Carta de Correção CT-e registrado com sucesso\r\rChave de Acesso :" +
                                     chave + "\rProtocolo :135260000000032"))
        << dialogos.resumo();
    bool perguntou = false, dito = false;
    for (const auto& m : dialogos.mensagens) {
        // rfind with position 0 matches only at the start of the text. Both flags keep their value
        // once true, so the order of the messages does not matter.
        perguntou = perguntou ||
                    m.texto.rfind("A carta de correção foi registrada pela SEFAZ, mas não foi possível gravar o evento", 0) == 0;
        dito = dito || (m.tipo == TTipoMensagem::Erro && m.texto.find("não foi gravado no servidor") != std::string::npos &&
                        m.texto.find("gravação fica pendente") != std::string::npos);
    }
    EXPECT_TRUE(perguntou) << dialogos.resumo();
    EXPECT_TRUE(dito) << dialogos.resumo();
    EXPECT_NE(dialogos.resumo().find("Gravação recusada pelo banco de dados"), std::string::npos) << dialogos.resumo();
    EXPECT_EQ(sql("SELECT COALESCE(C_STATUS, '') FROM CARTA_CORR_CTE WHERE CARTA_CORR_CTE_ID = " + std::to_string(id)), "");
    bool copia = false;
    // The name is the event type, the key and the sequence in three digits: 110110, the key, then
    // 001 for the first letter.
    for (const auto& f : std::filesystem::recursive_directory_iterator(ExeDiretorio / "XML"))
        copia = copia || f.path().filename().string() == "110110" + chave + "001-procEventoCTe.xml";
    EXPECT_TRUE(copia);

    // A fresh object, not one shared with carta, finds the entry that Emitir left on disk.
    TGravacoesPendentes pendentes;
    ASSERT_EQ(pendentes.Itens().size(), 1u);
    EXPECT_EQ(pendentes.Itens()[0].metodo, "CTe_Carta_Correcao_GravaXML_Encerrado");
    EXPECT_FALSE(pendentes.Repete());   // still refused: kept
    recusa.Libera();
    // With the refusal lifted, the same entry is stored and leaves the list.
    EXPECT_TRUE(pendentes.Repete());
    EXPECT_TRUE(pendentes.Itens().empty());
    EXPECT_EQ(sql("SELECT C_STATUS FROM CARTA_CORR_CTE WHERE CARTA_CORR_CTE_ID = " + std::to_string(id)), "E");
    EXPECT_NE(sql("SELECT ARQ_XML FROM CARTA_CORR_XML_CTE WHERE CARTA_CORR_CTE_ID = " + std::to_string(id))
                  .find("135260000000032"),
              std::string::npos);
    // One row after two refused attempts and one accepted shows that repeating leaves no
    // duplicate.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CARTA_CORR_XML_CTE WHERE CARTA_CORR_CTE_ID = " + std::to_string(id)), "1");
    // Comes after Libera, since saving a letter writes to the refused table, and after the pending
    // store, which gives the first letter the status E.
    const int id2 = novaCarta(chave, false);
    EXPECT_EQ(sql("SELECT NUMERO FROM CARTA_CORR_CTE WHERE CARTA_CORR_CTE_ID = " + std::to_string(id2)), "2");
}
