eval('var v = 1; v + 1');
eval('a b');
parseInt('  -0x1A'); parseInt('08'); parseInt('z', 36); parseFloat('1.5e3x');
escape('a b\u20ac'); unescape('%u20AC%41');
encodeURIComponent('\ud83d\ude00/'); decodeURI('%E2%82%AC%2F');
try { decodeURIComponent('%E2%82'); } catch (e) { e; }
try { encodeURI('\ud800'); } catch (e) { e; }
ScriptEngine(); isNaN('x'); isFinite(1);
x = 1; x; delete x; x = 5; x;
for (var k in this) k;
goto M; for (var k2 in {a: 1}) { M: k2; }
