try { a } catch (e) { b } finally { c }
with (o) p = 1
throw new Error("x")
