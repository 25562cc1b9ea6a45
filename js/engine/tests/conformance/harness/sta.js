// The error every conformance test throws to fail, and $ERROR to throw it.
function Test262Error($message) {
  this.message = $message || "";
}
Test262Error.prototype.name = "Test262Error";
Test262Error.prototype.toString = function () {
  return "Test262Error: " + this.message;
};
// The message is also kept where the runner reads it when the run fails.
var $LAST_ERROR_MESSAGE;
function $ERROR($message) {
  $LAST_ERROR_MESSAGE = String($message);
  throw new Test262Error($message);
}
