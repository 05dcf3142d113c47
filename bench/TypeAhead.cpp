// Type-ahead in a list box of 10,000 entries: one typed letter, from the key to the selected
// entry. The search runs from the first entry, so a letter that matches only the last entries
// walks them all.
#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "widgets/RzLstBox.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {
void BM_TypeAheadKeyIn10000Entries(benchmark::State& state)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 300);
    auto* list = new TRzListBox(&form);
    list->SetParent(&form);
    list->SetBounds(0, 0, 200, 280);
    list->SetBeepOnInvalidKey(false);
    // Every entry begins with "a" but the last one, which the search reaches last.
    for (int i = 0; i < 9999; ++i)
        list->AddItem("a entry " + std::to_string(i));
    list->AddItem("z entry");
    form.Show();
    list->SetFocus();
    for (auto _ : state) {
        SimulateKey(*list, 'z', 0);
        state.PauseTiming();
        // The next letter starts a new search.
        SimulateKey(*list, 27, 0);
        state.ResumeTiming();
    }
    SimulateKey(*list, 'z', 0);
    if (list->ItemIndex() != 9999)
        state.SkipWithError("the letter did not select the last entry");
}
BENCHMARK(BM_TypeAheadKeyIn10000Entries)->Unit(benchmark::kMillisecond);
} // namespace
