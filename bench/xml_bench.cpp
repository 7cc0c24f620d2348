// Reading a large document: from its compact binary form (.lbm) versus parsing the same
// document as text XML with expat into the same tree. The document is generated: about 1 MB of
// text XML of entity-like elements with typed values and plain elements with attributes. Only
// the reading is timed: freeing the tree afterwards costs both readers the same.
#include "core/xml.h"
#include "core/xml_bml_converter.h"
#include "tools/xml_text_reader.h"
#include "tools/xml_text_writer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

struct Document
{
    std::vector<std::uint8_t> lbm;
    std::string text;
};

const Document& TheDocument()
{
    static const Document doc = []
    {
        enXml root("Scene");
        root.SetStringAttribute("Name", "Benchmark");
        int n = 0;
        for (int g = 0; g < 40; ++g)
        {
            enXml* group = root.AddChild("SubEntityList");
            for (int i = 0; i < 60; ++i, ++n)
            {
                enXml* e = group->AddChild("Entity");
                e->SetStringAttribute("Name", "Ball" + std::to_string(n));
                e->SetStringAttribute("FileName", "Entities\\Ball" + std::to_string(n % 7) + ".xml");
                e->SetFloatValue("fSpeed", float(n) * 0.37f);
                e->SetIntValue("iLives", n);
                e->SetVector3Value("p3Position", {float(n), float(i) * 0.5f, -1.25f});
                e->SetBoolValue("bVisible", n % 2 == 0);
                e->SetDwordValue("dwColor", 0xFF000000u | std::uint32_t(n * 2654435761u >> 8));
                e->SetStringValue("sTexture", "Textures\\ball" + std::to_string(n % 10) + ".png");
                enXml* model = e->AddChild("Model");
                model->SetStringAttribute("FileName", "Models\\Ball.x");
                model->SetStringAttribute("RenderState", "alpha");
                enXml* ai = e->AddChild("AIList")->AddChild("AI");
                ai->SetStringAttribute("Name", "CAIMover");
                ai->SetFloatValue("fAcceleration", 0.125f * float(i));
                ai->SetVector3Value("p3Velocity", {1, 0, float(-i)});
            }
        }
        Document d;
        d.lbm = *CXmlBmlConverter::XmlToBml(root, true);
        std::string error;
        CXmlTextWriter::Write(root, d.text, error);
        return d;
    }();
    return doc;
}

void BM_DecodeLbm(benchmark::State& state)
{
    const Document& doc = TheDocument();
    for (auto _ : state)
    {
        std::unique_ptr<enXml> tree(CXmlBmlConverter::BmlToXml(doc.lbm.data(), doc.lbm.size()));
        benchmark::DoNotOptimize(tree.get());
        state.PauseTiming(); // freeing the tree costs both readers the same: not measured
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["lbm_bytes"] = double(doc.lbm.size());
    state.counters["xml_bytes"] = double(doc.text.size());
}
BENCHMARK(BM_DecodeLbm)->Unit(benchmark::kMillisecond);

void BM_ParseTextXml(benchmark::State& state)
{
    const Document& doc = TheDocument();
    for (auto _ : state)
    {
        CXmlTextReader::tError error;
        std::unique_ptr<enXml> tree = CXmlTextReader::Parse(doc.text, error);
        benchmark::DoNotOptimize(tree.get());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["lbm_bytes"] = double(doc.lbm.size());
    state.counters["xml_bytes"] = double(doc.text.size());
}
BENCHMARK(BM_ParseTextXml)->Unit(benchmark::kMillisecond);

} // namespace
