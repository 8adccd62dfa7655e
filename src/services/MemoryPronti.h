#pragma once
// The one-time copy of the ready-made sets: the program folder's
// "memorypronti/" holds gif/, swf/, suoni/, ii/ and pi/ like the data folder;
// their files are copied into the data folder, after asking whether the
// sources are deleted once copied.
namespace zv {

// Marks the sets as offered (MemoryProntiInstallati, in memory), asks the
// question, then copies what there is. Failures are passed over silently; a
// source whose copy failed is never deleted, nor is a read-only source.
void InstallaMemoryPronti();

} // namespace zv
