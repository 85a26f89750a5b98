// The allocation cap of the model fuzzer (bounded_new.cpp), on only while an
// input runs: libFuzzer's own tables are larger.
#pragma once

void CapAllocations(bool on);
