#pragma once
// The program's windows by class name: Forms::byName finds a window only
// once registerWindows() has listed it. Called at the start of the run,
// before anything looks a window up (main, the tests' main, benchmarks).
namespace zv {

void registerWindows();

} // namespace zv
