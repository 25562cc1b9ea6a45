// The assert harness of the script tests: a failed check throws, which
// fails the run.
function fail(message) { throw new Error(message); }
function assertEq(actual, expected, label) {
  if (actual !== expected)
    fail((label ? label + ": " : "") + "got " + typeof actual + " " + actual +
         ", expected " + typeof expected + " " + expected);
}
function assertThrows(run, message, label) {
  try {
    run();
  } catch (e) {
    assertEq(e.message, message, label);
    return;
  }
  fail((label ? label + ": " : "") + "no error");
}
