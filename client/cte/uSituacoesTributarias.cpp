/*
 * Gives each row a display text built from its code and caption, stored in the dataset itself, and
 * then hands that dataset to the combo, with the id as the value.
 */
#include "client/cte/uSituacoesTributarias.h"

#include "client/cte/uLeituraCampos.h"
#include "client/framework/uFrComboDataset.h"
#include "common/uFuncoes.h"

namespace trandor::client {

namespace pd = platform::dataset;

void ListarSituacoesTributarias(TfFrComboDataset& combo, std::shared_ptr<pd::Dataset> situacoes)
{
    if (situacoes && situacoes->active()) {
        if (!situacoes->findField("SITUACAO")) situacoes->addField({"SITUACAO", pd::FieldKind::String, 150});
        situacoes->disableControls();
        for (situacoes->first(); !situacoes->eof(); situacoes->next()) {
            // A row that already has its text is skipped, so a dataset listed before can be passed
            // again without being rewritten.
            if (!cte_campos::Trim(cte_campos::Txt(*situacoes, "SITUACAO")).empty()) continue;
            const std::string codigo = cte_campos::Trim(cte_campos::Txt(*situacoes, "CODIGO"));
            const std::string rotulo =
                situacoes->findField("ROTULO") ? cte_campos::Trim(cte_campos::Txt(*situacoes, "ROTULO")) : std::string();
            situacoes->edit();
            situacoes->fieldByName("SITUACAO").setString(rotulo.empty() ? codigo : codigo + " - " + rotulo);
            situacoes->post();
        }
        situacoes->enableControls();
    }
    // The pointer is moved away here, so the work on the rows has to be finished first.
    combo.DataSet = std::move(situacoes);
    combo.CampoExibicao = "SITUACAO";
    combo.CampoTitulo = "CODIGO";
    combo.CampoValor = "ST_ID";
    combo.Listar();
}

} // namespace trandor::client
