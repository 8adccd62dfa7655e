#pragma once
// Every test fails when the forms runtime caught an error thrown by a
// window's handler while it ran (the runtime keeps the window going and
// writes the error on standard error; a test must not let that pass). A
// test that throws on purpose says how many errors it expects.
namespace zv::test {

// The running test expects `n` more caught handler errors.
void expectCaughtHandlerErrors(int n);

} // namespace zv::test
