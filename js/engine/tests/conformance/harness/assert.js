// Assertions of the conformance tests; each failure throws a Test262Error.
// A function stored on an object sees the object's scope before its own
// parameters here, so every name below is one a test would not use.
function assert($mustBeTrue, $message) {
  if ($mustBeTrue === true) return;
  if ($message === undefined) $message = "Expected true but got " + String($mustBeTrue);
  $ERROR($message);
}

// SameValue: NaN equals NaN, +0 and -0 differ.
assert._isSameValue = function ($left, $right) {
  if ($left === $right) return $left !== 0 || 1 / $left === 1 / $right;
  return $left !== $left && $right !== $right;
};

assert._text = function ($value) {
  if (typeof $value === "string") return '"' + $value + '"';
  if ($value === 0 && 1 / $value < 0) return "-0";
  return String($value);
};

assert.sameValue = function ($actual, $expected, $message) {
  if (assert._isSameValue($actual, $expected)) return;
  $ERROR(($message === undefined ? "" : $message + " ") + "Expected SameValue(" +
         assert._text($actual) + ", " + assert._text($expected) + ") to be true");
};

assert.notSameValue = function ($actual, $unexpected, $message) {
  if (!assert._isSameValue($actual, $unexpected)) return;
  $ERROR(($message === undefined ? "" : $message + " ") + "Expected SameValue(" +
         assert._text($actual) + ", " + assert._text($unexpected) + ") to be false");
};

assert._constructorName = function ($f) {
  if ($f && $f.prototype && $f.prototype.name !== undefined) return String($f.prototype.name);
  return "constructor";
};

// "throws" is a reserved word of ES3, so the member is named by a string.
assert["throws"] = function ($constructor, $func, $message) {
  var $prefix = $message === undefined ? "" : $message + " ";
  var $expected = assert._constructorName($constructor);
  try {
    $func();
  } catch ($thrown) {
    if (typeof $thrown !== "object" || $thrown === null) {
      $ERROR($prefix + "Thrown value was not an object");
    }
    if ($thrown.constructor !== $constructor) {
      $ERROR($prefix + "Expected a " + $expected + " but got a " +
             assert._constructorName($thrown.constructor));
    }
    return;
  }
  $ERROR($prefix + "Expected a " + $expected + " to be thrown but no exception was thrown at all");
};
