#pragma once
// The one-time copy of the ready-made sets: the program folder's
// "memorypronti/" holds gif/, swf/, suoni/, ii/ and pi/ like the data folder;
// their files are copied into the data folder, after asking whether the
// sources are deleted once copied.
namespace zv {

// Asks the question, then copies what there is; when every copy succeeded
// (also when there is nothing to copy) marks the sets as installed
// (MemoryProntiInstallati, in memory), so that a copy cut short (a full
// disk) is offered again at the next start. A failing copy is passed over
// and the work goes on; a source whose copy failed is never deleted, nor is
// a read-only source. A source that was to be deleted but could not be (a
// program folder the user cannot write) stays, and a message says so.
// Answers whether every copy succeeded.
bool InstallaMemoryPronti();

} // namespace zv
