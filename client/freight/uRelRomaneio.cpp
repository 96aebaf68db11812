/*
 * Loads the data of the printed pickup or delivery manifest, where Entrega selects the template,
 * the server class and the key field. On_Create sets up the three tables, and CarregaEmpresa then
 * fills them: the lines from the server, one master row per manifest derived from those lines, and
 * the trip legs from a second request.
 */
#include "client/freight/uRelRomaneio.h"

#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "platform/report/ReportValue.h"

#include <QGroupBox>

#include <algorithm>

namespace trandor::client {

namespace pd = platform::dataset;

// Keeps the first line of each manifest as its master row, in the order of the view: lines with
// keys 5, 5 and 7 give two rows, 5 and 7.
void RomaneiosDasLinhas(pd::Dataset& linhas, const std::string& chave, pd::Dataset& romaneios)
{
    romaneios.close();
    romaneios.clearFields();
    // Lines without any field leave the result closed and without structure; a missing key field,
    // below, leaves it open but empty.
    if (linhas.fieldCount() == 0) return;
    romaneios.copyStructure(linhas);
    romaneios.open();
    const int k = linhas.fieldIndex(chave);
    if (k < 0) return;
    std::vector<std::string> vistos;
    for (int i : linhas.viewRows()) {
        const auto& linha = linhas.rawRow(i);
        // Keys are compared as text, so the field's type does not matter.
        const std::string id = platform::report::toText(linha[k]);
        if (std::find(vistos.begin(), vistos.end(), id) != vistos.end()) continue;
        vistos.push_back(id);
        romaneios.appendRow(linha);
    }
    romaneios.first();
}

TfForRelOrdColeta_Saida::TfForRelOrdColeta_Saida(bool entrega, QWidget* parent)
    : TfForRelGerencial(entrega ? "RelOrdColeta_Entrega.json" : "RelOrdColeta_Saida.json",
                        entrega ? "Romaneio de Entrega" : "Romaneio de Coleta", parent),
      Entrega(entrega)
{
    // Comes after Entrega is initialised, which On_Create reads to name the main table.
    Criado();
}

void TfForRelOrdColeta_Saida::On_Create()
{
    TfForRelGerencial::On_Create();
    CamposMoeda = {"VALOR_NF"};
    FDMemTableOrdColeta_Saida = Principal(Entrega ? "FDMemTableOrdColeta_Entrega" : "FDMemTableOrdColeta_Saida");
    FDMemTableCont_Viagens = Tabela("FDMemTableCont_Viagens", "frDatasetContViagens");
    FDMemTableRomaneios = Tabela("FDMemTableRomaneios", "frDBDataset_Romaneio");
    if (lcgPageOpcoes) lcgPageOpcoes->setVisible(false);
}

void TfForRelOrdColeta_Saida::Show()
{
    TfForRelGerencial::Show();
    setWindowTitle(QString::fromStdString(NomeRelatorio));
}

void TfForRelOrdColeta_Saida::CarregaEmpresa()
{
    TfForRelGerencial::CarregaEmpresa();
    const std::string area = Entrega ? "Entrega" : "Saida";
    const std::string classe = "TfSMOrdColeta_" + area;
    const std::string chave = Entrega ? "ORDCOLETA_ENTREGA_ID" : "ORDCOLETA_SAIDA_ID";
    const std::vector<std::string> args{std::to_string(EmpresaId)};
    const std::vector<std::pair<std::string, std::string>> query{
        {Entrega ? "lJAOrdColeta_Entrega" : "ORDCOLETA_SAIDA_ID", AJSON_Selecionados.dump()}};
    // All three are emptied before the first request, so a failure cannot leave rows of an earlier
    // selection in the report.
    for (auto* t : {FDMemTableOrdColeta_Saida.get(), FDMemTableCont_Viagens.get(), FDMemTableRomaneios.get()}) {
        t->close();
        t->clearFields();
    }
    try {
        CarregaTabela(*FDMemTableOrdColeta_Saida, RequisicaoRelatorio(classe, "Rel_OrdColeta_" + area, args, query),
                      CamposMoeda);
        // the lines of one recipient together, in the order they came
        if (Entrega && FDMemTableOrdColeta_Saida->fieldIndex("DESTINATARIO_ID") >= 0)
            FDMemTableOrdColeta_Saida->setIndexFieldNames(chave + ";DESTINATARIO_ID;ORDCOLETA_DET_ID");
        // Needs the lines already loaded, since it copies both their structure and their rows.
        RomaneiosDasLinhas(*FDMemTableOrdColeta_Saida, chave, *FDMemTableRomaneios);
        CarregaTabela(*FDMemTableCont_Viagens,
                      RequisicaoRelatorio(classe, "Rel_OrdColeta_" + area + "_ContViagens", args, query), {});
    } catch (...) {
        // the delivery manifest reports its failure with the same text
        TrataErro(MsgFalhaRelatorio("Não foi possível localizar os dados do romaneio de coleta."),
                  std::current_exception());
    }
}

} // namespace trandor::client
