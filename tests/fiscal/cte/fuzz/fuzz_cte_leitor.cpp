// Fuzz target of the CT-e readers. The same text goes to the document
// reader, the event reader, the situation-consultation, submission and
// voiding answer readers. The document reader may only raise the documented
// errors (missing Id or version, a number, date or time that does not
// convert); the answer readers never raise. No list ever holds more items
// than the text holds opening tags of its group.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "fiscal/core/FiscDFeException.h"
#include "fiscal/cte/fdlCTeR.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"
#include "fiscal/cte/fdlInutCTe.h"
#include "fiscal/cte/fdlRetConsSitCTe.h"
#include "fiscal/cte/fdlRetEnvCTe.h"

using namespace fisc;
using namespace fisc::cte;

namespace {

void exigir(bool condicao)
{
    if (!condicao) std::abort();
}

int Aberturas(const std::string& texto, const std::string& tag)
{
    int n = 0;
    for (std::size_t p = texto.find("<" + tag); p != std::string::npos; p = texto.find("<" + tag, p + 1)) ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string xml(reinterpret_cast<const char*>(data), size);

    TCTe cte;
    TCTeR leitor(cte);
    leitor.Leitor.Arquivo = xml;
    try {
        exigir(leitor.LerXml());
    } catch (const EFiscException&) {
    } catch (const std::invalid_argument&) {
    }
    exigir(cte.vPrest.Comp.Count() <= Aberturas(xml, "Comp"));
    exigir(cte.compl_.ObsCont.Count() <= Aberturas(xml, "ObsCont"));
    exigir(cte.infCTeNorm.infDoc.infNFe.Count() <= Aberturas(xml, "infNFe"));
    exigir(cte.infCTeNorm.rodo.veic.Count() <= Aberturas(xml, "veic"));
    exigir(cte.autXML.Count() <= Aberturas(xml, "autXML"));

    TEventoCTe evento;
    evento.LerXMLFromString(xml);
    exigir(evento.Evento.Count() == 1);
    exigir(evento.Evento[0].InfEvento.detEvento.infEntrega.Count() <= Aberturas(xml, "infEntrega"));
    exigir(evento.Evento[0].InfEvento.detEvento.infCorrecao.Count() <= Aberturas(xml, "infCorrecao"));

    TRetConsSitCTe sit;
    sit.Leitor.Arquivo = xml;
    if (sit.LerXml()) exigir(sit.procEventoCTe && sit.procEventoCTe->Count() <= Aberturas(xml, "procEventoCTe"));

    TretEnvCTe env;
    env.Leitor.Arquivo = xml;
    env.LerXml();

    TinutCTe inut;
    inut.LerXMLFromString(xml);
    return 0;
}
