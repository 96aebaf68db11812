// Built apart from the screens' code: the NF-e model names a member "emit".
#include "tests/client/app/NotaDoDia.h"

#include "tests/fiscal/nfe/NFeFixtures.h"

namespace trandor::client::teste {

NotaDoDia NFeDoDia()
{
    trandor::test::nfe::NFe nota;
    nota.nNF = 7001;
    nota.emit = {"11444777000161", "Metalúrgica Vale Ltda", "Vale", "110042490114"};
    nota.dest = {"60701190000104", "Atacado Litoral S.A.", "", "110042490114"};
    nota.prods = {{"Chapa de aço galvanizado", "UN", "40.0000"}};
    return {nota.chave(), trandor::test::nfe::Xml(nota)};
}

} // namespace trandor::client::teste
