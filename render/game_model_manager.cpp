#include "render/game_model_manager.h"

std::unique_ptr<CModel> gaModelManager::CreateModel()
{
    std::unique_ptr<CModel> model = enModelManager::CreateModel();
    model->m_dwMipFilter = gfx::texf::Point;
    model->ResetStateBlocks();
    model->m_dwMinMagFilter = gfx::texf::Point;
    model->ResetStateBlocks();
    return model;
}
