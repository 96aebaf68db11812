// The prints and the export of the stored records of the MDF-e (TfDmMDFe),
// as the MDF-e list starts them.
#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uLeituraCampos.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "client/shell/uDialogos.h"
#include "fiscal/mdfe/FiscMDFe.h"
#include "fiscal/print/FiscMDFeDAMDFEFR.h"

namespace trandor::client {

using cte_campos::Int;
using cte_campos::Trim;
using cte_campos::Txt;

namespace {
const char* kSemConfig =
    "Não foi possível configurar os dados de configuração para emissao do MDFe. \rEntre em contato com a Quorvel "
    "Sistemas.";

// A stored name without the ".xml" it may already end with: the export adds
// its own, never a second one.
std::string SemXml(std::string n)
{
    if (n.size() >= 4 && (n.compare(n.size() - 4, 4, ".xml") == 0 || n.compare(n.size() - 4, 4, ".XML") == 0))
        n.resize(n.size() - 4);
    return n;
}
} // namespace

void TfDmMDFe::ImprimeDAMDFeGravado(int AMDFe_Id, bool contingencia)
{
    if (!ConfigFISC_MDFe()) {
        Caixa(kSemConfig, TTipoMensagem::Erro);
        return;
    }
    ImprimeDamdfe(AMDFe_Id, contingencia);
    if (Int(*FDMemTableDAMDFe, "NUMERO") <= 0) {
        Caixa("Arquivo XML de Manifesto não encontrado.", TTipoMensagem::Aviso);
        return;
    }
    FiscMDFe().Manifestos().Clear();
    FiscMDFe().Manifestos().LoadFromString(Txt(*FDMemTableDAMDFe, "ARQ_XML"));
    DAMDFE().Cancelada = RegistroCancelado(*FDMemTableDAMDFe);
    FiscMDFe().Manifestos().Imprimir();
}

void TfDmMDFe::ImprimeEventoGravado(int AMDFe_Id, const std::string& letra)
{
    if (!ConfigFISC_MDFe()) {
        Caixa(kSemConfig, TTipoMensagem::Erro);
        return;
    }
    ImprimeDamdfe(AMDFe_Id, false);
    if (Int(*FDMemTableDAMDFe, "NUMERO") <= 0) {
        Caixa("Arquivo XML do Manifesto não encontrado.", TTipoMensagem::Aviso);
        return;
    }
    const std::string xmlMDFe = Txt(*FDMemTableDAMDFe, "ARQ_XML");
    if (letra == "C")
        ImprimeEventoCancelamento(AMDFe_Id);
    else if (letra == "E")
        ImprimeEventoEncerramento(AMDFe_Id);
    if ((letra != "C" && letra != "E") || Int(*FDMemTableDAMDFe, "NUMERO") <= 0) {
        Caixa("Arquivo XML do Evento não encontrado.", TTipoMensagem::Aviso);
        return;
    }
    FiscMDFe().Manifestos().Clear();
    FiscMDFe().EventoMDFe().Evento.Clear();
    FiscMDFe().Manifestos().LoadFromString(xmlMDFe);
    FiscMDFe().EventoMDFe().LerXMLFromString(Txt(*FDMemTableDAMDFe, "ARQ_XML"));
    FiscMDFe().ImprimirEvento();
}

bool TfDmMDFe::ExportaXML(const std::vector<int>& ids, const std::filesystem::path& pastaXml,
                          const std::filesystem::path& pastaPdf)
{
    std::filesystem::create_directories(pastaXml);
    const bool pdf = !pastaPdf.empty();
    if (pdf)
        std::filesystem::create_directories(pastaPdf);
    if (!ConfigFISC_MDFe(pastaXml.string()))
        return false;
    bool gravou = false;
    auto& docs = FiscMDFe().Manifestos();
    docs.Clear();
    std::vector<int> numeros;
    std::vector<bool> cancelados;   // per loaded manifest: its print carries the cancelled mark
    // The events of a manifest; a stored name is used only as a plain file name.
    auto evento = [&](bool enc, int id) {
        if (!(enc ? ImprimeEventoEncerramento(id) : ImprimeEventoCancelamento(id)) ||
            Int(*FDMemTableDAMDFe, "NUMERO") <= 0)
            return;
        const char* sub = enc ? "Encerramentos" : "Cancelamentos";
        const std::string nome = NomeSeguro(std::to_string(Int(*FDMemTableDAMDFe, "NUMERO")) + "_" +
                                            SemXml(Trim(Txt(*FDMemTableDAMDFe, "ARQ_NOME"))) + ".xml");
        if (nome.empty())
            return;
        const std::string xml = Txt(*FDMemTableDAMDFe, "ARQ_XML");
        GravaArquivo(pastaXml / sub / nome, xml);
        gravou = true;
        if (pdf) {
            std::filesystem::create_directories(pastaPdf / sub);
            FiscMDFe().EventoMDFe().Evento.Clear();
            FiscMDFe().EventoMDFe().LerXMLFromString(xml);
            DAMDFE().SetPathPDF((pastaPdf / sub).string());
            FiscMDFe().ImprimirEventoPDF();
        }
    };
    for (int id : ids) {
        ImprimeDamdfe(id, false);
        if (Int(*FDMemTableDAMDFe, "NUMERO") > 0 && docs.LoadFromString(Txt(*FDMemTableDAMDFe, "ARQ_XML")))
            while (static_cast<int>(numeros.size()) < docs.Count()) {
                numeros.push_back(static_cast<int>(Int(*FDMemTableDAMDFe, "NUMERO")));
                cancelados.push_back(RegistroCancelado(*FDMemTableDAMDFe));
            }
        evento(false, id);
        evento(true, id);
    }
    for (int i = 0; i < docs.Count(); ++i) {
        auto& m = docs.Items(static_cast<std::size_t>(i));
        const std::string chave = fisc::mdfe::TFiscMDFe::NumID(m);
        GravaArquivo(pastaXml / (std::to_string(numeros[static_cast<std::size_t>(i)]) + "_" + chave + ".xml"),
                     m.XMLOriginal());
        gravou = true;
        if (pdf) {
            DAMDFE().SetPathPDF(pastaPdf.string());
            DAMDFE().Cancelada = cancelados[static_cast<std::size_t>(i)];
            DAMDFE().ImprimirDAMDFePDF(&m.MDFe());
        }
    }
    return gravou;
}

} // namespace trandor::client
