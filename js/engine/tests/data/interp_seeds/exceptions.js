function t(x) {
  try { if (x) throw x; return 1; }
  catch (e) { return e; }
  finally { x = 0; }
}
t(0); t('a'); t(new Error('m'));
try { try { throw 1; } finally { throw 2; } } catch (e) { e; }
try { null.p; } catch (e) { e instanceof TypeError; }
with ({p: 1}) { p = 2; q = p; }
assert(q == 2);
assert(false);
