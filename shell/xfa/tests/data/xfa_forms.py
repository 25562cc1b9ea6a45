#!/usr/bin/python3
"""XFA forms in PDFs for the whole-program tests, written with pikepdf, and
the pixel comparison of a reader capture with the form's own drawing.

  xfa_forms.py make KIND OUT.pdf
      dynamic: "NeedsRendering" true, one placeholder page, a template whose
               layout gives two pages with a text field on each (t0 at
               72,100 on page 1, t1 at 72,150 on page 2; 200 x 30 points,
               2-point red borders)
      static:  the same template with dynamic rendering off
      broken:  a dynamic form whose template packet does not parse
      plain:   one blank page without a form
      widgets: one dynamic page with the text fields "name" (72,100) and
               "other" (72,300), the check box "agree" (72,160) and the
               button "go" (72,220), each with a tooltip
      scripted: one dynamic page whose field "src" (72,100) has an
               initialize script writing the form model's className into
               the field "shown" (72,150); "blank" (72,200) stays empty
      jsscripted: one dynamic page whose field "src" (72,100) has a
               JavaScript initialize script that checks the element
               classes' members and writes "ok" into the result field of
               each check that holds: r_null (72,150), r_number (72,200),
               r_point (72,250), r_attr (72,300), r_refused (72,350),
               r_group (72,400)
      jsfield: one dynamic page with the button "go" (72,100, 100 x 30)
               whose JavaScript click script checks the field, event,
               layout and host classes and writes "ok" into the result
               field of each check that holds: f_number (72,150),
               f_sum (72,200), f_target (72,250), f_event (72,300),
               f_items (72,350), f_host (72,400), f_layout (72,450); the
               button "ask" (320,350) asks a message box and a question
               and writes "ok" into f_box (320,400) and f_answer (320,450)
               when their answers came back, then sets the title "T" and
               beeps with 7; the text field "typing" (320,500) copies each
               change's typed text into f_change (320,600); the button "fc"
               (320,550) has a FormCalc click script beeping with 2
      jsrows:  one dynamic page whose JavaScript buttons "args" (20,40),
               "exec" (20,80), "vals" (20,120) and "limits" (20,160) drive a
               repeating row (three data rows P Q R, one to four allowed)
               and a second one (two rows, one to three), two radio groups
               "g" (100,400; data 2) and "pick" (100,440; data 1) of three
               buttons 30 points apart, the subform "B" and the data value
               "v"; each writes "NAME=WHAT; ..." into a_args, e_exec, v_out
               or l_out
      apptype: one dynamic page whose JavaScript button "read" (20,40)
               writes xfa.host.appType into "seen" (100,40) and "set"
               (20,80) sets it to "Shared" first
      delrow:  three data rows (P Q R) from 20,40 down, 20 points each,
               whose JavaScript button "del" (120,y) removes its own row
      order:   the scripting glue's order form (calculated amounts of three
               data rows, their sum and total) on one dynamic page
      jsdefault: one dynamic page whose JavaScript button "go" (20,40)
               reads and writes the default content of a script, a
               picture and a source-set password, reaches an event, and
               calls an unknown "packet" tag's attribute methods, writing
               "NAME=WHAT; ..." into "d_out" (100,40); then it writes one
               attribute of each of a set of template elements and writes
               "TAG.ATTRIBUTE=READ; ..." into "a_out" (100,70)
      jspages: five dynamic pages, page N (1-based) holding the button
               "bI" (72,100; I = N - 1) whose click script asks for the page
               whose 0-based number is typed into "pI" (72,150)
  xfa_forms.py compare SHOT.png RENDER.png LEFT TOP SCALE X,Y,W,H ...
      for each field rectangle (points), "field X,Y,W,H differ F": the
      share of the rectangle's pixels (grown by 3) in RENDER whose colour
      no pixel of SHOT within one pixel of the same place (SHOT offset by
      LEFT, TOP) comes within 32 of in every channel.
  xfa_forms.py ink SHOT.png LEFT TOP SCALE X,Y,W,H ...
      for each rectangle (points, shrunk by 2), "ink X,Y,W,H N": the number
      of its pixels in SHOT (offset by LEFT, TOP) darker than 100 in every
      channel.
  xfa_forms.py values PDF
      each leaf element of the data in the PDF's datasets packet, depth
      first, as "PATH=TEXT" (PATH the element names joined by "/").
  xfa_forms.py attrs PDF PACKET TAG ATTRIBUTE
      the ATTRIBUTE of every TAG element of the PDF's PACKET ("-" where it
      has none), one line.
  xfa_forms.py redbox PAGE.png
      "box L T R B" the bounding box of the red pixels, as shares of the
      picture's width and height (two decimals), or "box none".
"""
import sys
from xml.sax.saxutils import escape

import pikepdf


# A JavaScript prelude: t(name, f) records "name=value", or "name=E " and
# the message of what f threw, in the array seen.
JS_RECORDER = (
    "var seen = [];\n"
    "function t(name, f) {\n"
    "  var r;\n"
    "  try { r = String(f()); } catch (e) { r = \"E \" + e.message; }\n"
    "  seen.push(name + \"=\" + r);\n"
    "}\n"
)


def pages_template(count):
    """count pages, page i holding the button "b<i>" at 72,100 whose
    JavaScript click script sets xfa.host.currentPage to the number in the
    field "p<i>" (72,150) and writes the page it then reads into "r<i>"
    (72,200)."""
    pages = ""
    for i in range(count):
        script = ("xfa.host.currentPage = Number(form1.s%d.p%d.rawValue);\n"
                  "form1.s%d.r%d.rawValue = String(xfa.host.currentPage);\n") % (i, i, i, i)
        pages += (
            '<subform name="s%d" w="612pt" h="792pt" layout="position">'
            '<field name="b%d" x="72pt" y="100pt" w="100pt" h="30pt"><ui><button/></ui>'
            '<border><edge thickness="1pt"/></border>'
            '<caption><value><text>Go</text></value></caption>'
            '<event activity="click"><script contentType="application/x-javascript">'
            "%s</script></event></field>"
            '<field name="p%d" x="72pt" y="150pt" w="100pt" h="30pt"><ui><textEdit/></ui></field>'
            '<field name="r%d" x="72pt" y="200pt" w="100pt" h="30pt"><ui><textEdit/></ui></field>'
            "%s</subform>"
        ) % (i, i, escape(script), i, i,
             '<breakAfter targetType="pageArea"/>' if i + 1 < count else "")
    return (
        '<template xmlns="http://www.xfa.org/schema/xfa-template/3.3/">'
        '<subform name="form1" layout="tb"><pageSet><pageArea name="P">'
        '<contentArea x="0pt" y="0pt" w="612pt" h="792pt"/>'
        '<medium stock="letter" short="612pt" long="792pt"/></pageArea></pageSet>'
        + pages + "</subform></template>"
    )


def two_page_template():
    fields = ""
    for i in range(2):
        fields += (
            '<subform name="s%d" w="612pt" h="792pt" layout="position">'
            '<field name="t%d" x="72pt" y="%dpt" w="200pt" h="30pt"><ui><textEdit/></ui>'
            '<border><edge thickness="2pt"><color value="255,0,0"/></edge></border>'
            '<assist><toolTip>Tip %d</toolTip></assist></field>%s</subform>'
        ) % (i, i, 100 + 50 * i, i, '<breakAfter targetType="pageArea"/>' if i == 0 else "")
    return (
        '<template xmlns="http://www.xfa.org/schema/xfa-template/3.3/">'
        '<subform name="form1" layout="tb"><pageSet><pageArea name="P">'
        '<contentArea x="0pt" y="0pt" w="612pt" h="792pt"/>'
        '<medium stock="letter" short="612pt" long="792pt"/></pageArea></pageSet>'
        + fields + "</subform></template>"
    )


def widgets_template():
    def tip(text):
        return "<assist><toolTip>%s</toolTip></assist>" % text

    edge = '<border><edge thickness="1pt"/></border>'
    return (
        '<template xmlns="http://www.xfa.org/schema/xfa-template/3.3/">'
        '<subform name="form1" layout="position" w="612pt" h="792pt"><pageSet>'
        '<pageArea name="P"><contentArea x="0pt" y="0pt" w="612pt" h="792pt"/>'
        '<medium stock="letter" short="612pt" long="792pt"/></pageArea></pageSet>'
        '<field name="name" x="72pt" y="100pt" w="200pt" h="30pt"><ui><textEdit/></ui>'
        + edge + tip("Your name") + "</field>"
        '<field name="other" x="72pt" y="300pt" w="200pt" h="30pt"><ui><textEdit/></ui>'
        + edge + tip("Other text") + "</field>"
        '<field name="agree" x="72pt" y="160pt" w="20pt" h="20pt"><ui><checkButton/></ui>'
        + tip("Agree") + "</field>"
        '<field name="go" x="72pt" y="220pt" w="100pt" h="30pt"><ui><button/></ui>' + edge
        + "<caption><value><text>Go</text></value></caption>" + tip("Press me") + "</field>"
        "</subform></template>"
    )


def scripted_template():
    def field(name, y, extra=""):
        return ('<field name="%s" x="72pt" y="%dpt" w="200pt" h="30pt"><ui><textEdit/></ui>'
                "%s</field>") % (name, y, extra)

    script = ('<event activity="initialize"><script contentType="application/x-formcalc">'
              "shown = xfa.form.className</script></event>")
    return (
        '<template xmlns="http://www.xfa.org/schema/xfa-template/3.3/">'
        '<subform name="form1" layout="position" w="612pt" h="792pt"><pageSet>'
        '<pageArea name="P"><contentArea x="0pt" y="0pt" w="612pt" h="792pt"/>'
        '<medium stock="letter" short="612pt" long="792pt"/></pageArea></pageSet>'
        + field("src", 100, script) + field("shown", 150) + field("blank", 200)
        + "</subform></template>"
    )


def jsscripted_template():
    def field(name, x, y, extra="", ui="<textEdit/>"):
        return ('<field name="%s" x="%dpt" y="%dpt" w="200pt" h="30pt"><ui>%s</ui>'
                "%s</field>") % (name, x, y, ui, extra)

    script = (
        "var s = this.assist.speak;\n"
        "s.value = null;\n"
        'form1.r_null.rawValue = s.value == "null" ? "ok" : "";\n'
        "var n = form1.num.rawValue;\n"
        'form1.r_number.rawValue = (typeof n == "number" && n == 42) ? "ok" : "";\n'
        'form1.r_point.rawValue = form1.point.rawValue === 0.1 ? "ok" : "";\n'
        'this.access = "readOnly";\n'
        'form1.r_attr.rawValue = this.access == "readOnly" ? "ok" : "";\n'
        "var refused = false;\n"
        'try { this.presence = "Hidden"; } catch (e) { refused = true; }\n'
        'form1.r_refused.rawValue = (refused && this.presence == "visible") ? "ok" : "";\n'
        "form1.r_group.rawValue = (!form1.g.isContainer && form1.num.isContainer) "
        '? "ok" : "";\n'
    )
    event = ('<event activity="initialize"><script contentType="application/x-javascript">'
             + escape(script) + "</script></event>")
    results = "".join(field(name, 72, 150 + 50 * i) for i, name in enumerate(
        ["r_null", "r_number", "r_point", "r_attr", "r_refused", "r_group"]))
    return (
        '<template xmlns="http://www.xfa.org/schema/xfa-template/3.3/">'
        '<subform name="form1" layout="position" w="612pt" h="792pt"><pageSet>'
        '<pageArea name="P"><contentArea x="0pt" y="0pt" w="612pt" h="792pt"/>'
        '<medium stock="letter" short="612pt" long="792pt"/></pageArea></pageSet>'
        + field("src", 72, 100, "<assist><speak>Say</speak></assist>" + event)
        + field("num", 320, 100, "<value><decimal>42</decimal></value>", "<numericEdit/>")
        + field("point", 320, 150, "<value><decimal>0.1</decimal></value>", "<numericEdit/>")
        + '<exclGroup name="g" x="320pt" y="200pt"><field name="o" w="20pt" h="20pt">'
        "<ui><checkButton/></ui><items><integer>1</integer></items></field></exclGroup>"
        + results + "</subform></template>"
    )


def jsfield_template():
    def field(name, x, y, extra="", ui="<textEdit/>"):
        return ('<field name="%s" x="%dpt" y="%dpt" w="200pt" h="30pt"><ui>%s</ui>'
                "%s</field>") % (name, x, y, ui, extra)

    checks = ["f_number", "f_sum", "f_target", "f_event", "f_items", "f_host", "f_layout"]
    script = (
        "function ok(name, holds) { form1[name].rawValue = holds ? \"ok\" : \"\"; }\n"
        # A numeric field's text reads as the nearest double.
        "var texts = [\"0.1\", \"0.2\", \"16777217\", \"12345678901\", \"1.5\"];\n"
        "var want = [0.1, 0.2, 16777217, 12345678901, 1.5];\n"
        "var exact = true;\n"
        "for (var i = 0; i < texts.length; ++i) {\n"
        "  form1.n.rawValue = texts[i];\n"
        "  exact = exact && form1.n.rawValue === want[i];\n"
        "}\n"
        "ok(\"f_number\", exact);\n"
        "form1.a.rawValue = \"0.1\"; form1.b.rawValue = \"0.2\";\n"
        "form1.t.rawValue = form1.a.rawValue + form1.b.rawValue;\n"
        # The sum is the engine's text of the double sum, no single-precision
        # artefact ("0.30000000447034836").
        "ok(\"f_sum\", form1.t.rawValue === String(0.1 + 0.2) &&\n"
        "    form1.a.rawValue + form1.b.rawValue === 0.1 + 0.2);\n"
        # The target is the clicked button; it moves to a field and stays
        # when a text is written.
        "var first = xfa.event.target.name;\n"
        "xfa.event.target = form1.t;\n"
        "var moved = xfa.event.target.name;\n"
        "var refused = false;\n"
        "try { xfa.event.target = \"text\"; } catch (e) { refused = true; }\n"
        "ok(\"f_target\", first == \"go\" && moved == \"t\" && refused &&\n"
        "    xfa.event.target.name == \"t\");\n"
        # Integers are not narrowed; reset leaves a fresh record.
        "xfa.event.keyDown = 5; xfa.event.selEnd = 7; xfa.event.selStart = 3;\n"
        "var kept = xfa.event.keyDown === 5 && xfa.event.selEnd === 7 &&\n"
        "    xfa.event.selStart === 3;\n"
        "xfa.event.change = 12;\n"
        "kept = kept && xfa.event.change === \"12\";\n"
        "xfa.event.reset();\n"
        "var lost = false;\n"
        "try { var gone = xfa.event.target.name; } catch (e) { lost = true; }\n"
        "ok(\"f_event\", kept && lost && xfa.event.modifier === 1 &&\n"
        "    xfa.event.keyDown === 0 && xfa.event.change === \"\");\n"
        # Item indexes as JavaScript strings.
        "var l = form1.list;\n"
        "var bad = false;\n"
        "try { l.deleteItem(\"2a\"); } catch (e) { bad = true; }\n"
        "var removed = l.deleteItem(\"+2\");\n"
        "ok(\"f_items\", bad && removed == 1 && l.getDisplayItem(2) === null &&\n"
        "    l.getSaveItem(2) === \"\" && l.getDisplayItem(1) == \"y\");\n"
        "ok(\"f_host\", xfa.host.name == \"Acrobat\" && xfa.host.language == \"ENU\" &&\n"
        "    xfa.host.platform == \"WIN\" && xfa.host.variation == \"Full\" &&\n"
        "    xfa.host.version == \"9\" && xfa.host.validationsEnabled === 1 &&\n"
        "    xfa.host.numPages === 1);\n"
        "ok(\"f_layout\", xfa.layout.page(this) === 1 && xfa.layout.pageCount() === 1);\n"
    )
    event = ('<event activity="click"><script contentType="application/x-javascript">'
             + escape(script) + "</script></event>")
    results = "".join(field(name, 72, 150 + 50 * i) for i, name in enumerate(checks))
    # The viewer's answers come back into the form; the title and the beep
    # go to the document and the system.
    ask = (
        'form1.f_box.rawValue = xfa.host.messageBox("m", "", 2, 2) == 4 ? "ok" : "";\n'
        'var said = xfa.host.response("q", "Asked", "d", 0);\n'
        'form1.f_answer.rawValue = said == "typed" ? "ok" : "";\n'
        'xfa.host.title = "T";\n'
        "xfa.host.beep(7);\n"
    )
    results += (
        '<field name="ask" x="320pt" y="350pt" w="100pt" h="30pt"><ui><button/></ui>'
        '<border><edge thickness="1pt"/></border>'
        "<caption><value><text>Ask</text></value></caption>"
        '<event activity="click"><script contentType="application/x-javascript">'
        + escape(ask) + "</script></event></field>"
        + field("f_box", 320, 400) + field("f_answer", 320, 450)
        + field("typing", 320, 500,
                '<event activity="change"><script contentType="application/x-javascript">'
                "form1.f_change.rawValue = xfa.event.change;</script></event>")
        + field("f_change", 320, 600)
        + '<field name="fc" x="320pt" y="550pt" w="100pt" h="30pt"><ui><button/></ui>'
        '<border><edge thickness="1pt"/></border>'
        "<caption><value><text>FC</text></value></caption>"
        '<event activity="click"><script contentType="application/x-formcalc">'
        "xfa.host.beep(2)</script></event></field>"
    )
    return (
        '<template xmlns="http://www.xfa.org/schema/xfa-template/3.3/">'
        '<subform name="form1" layout="position" w="612pt" h="792pt"><pageSet>'
        '<pageArea name="P"><contentArea x="0pt" y="0pt" w="612pt" h="792pt"/>'
        '<medium stock="letter" short="612pt" long="792pt"/></pageArea></pageSet>'
        '<field name="go" x="72pt" y="100pt" w="100pt" h="30pt"><ui><button/></ui>'
        '<border><edge thickness="1pt"/></border>'
        "<caption><value><text>Go</text></value></caption>" + event + "</field>"
        + field("n", 320, 100, "", "<numericEdit/>")
        + field("a", 320, 150, "", "<numericEdit/>")
        + field("b", 320, 200, "", "<numericEdit/>")
        + field("t", 320, 250)
        + field("list", 320, 300, "<items><text>x</text><text>y</text><text>z</text></items>",
                "<choiceList/>")
        + results + "</subform></template>"
    )


def jsrows_template():
    """The repeating rows, radio groups, subforms and data values of the
    instances and subform bindings, driven by JavaScript click scripts;
    each script writes what it saw into a result field. Returns the
    template and the datasets."""
    def field(name, x, y, w=200, extra="", ui="<textEdit/>"):
        return ('<field name="%s" x="%dpt" y="%dpt" w="%dpt" h="20pt"><ui>%s</ui>'
                "%s</field>") % (name, x, y, w, ui, extra)

    def button(name, y, script, lang="javascript"):
        return ('<field name="%s" x="20pt" y="%dpt" w="60pt" h="20pt"><ui><button/></ui>'
                '<border><edge thickness="1pt"/></border>'
                "<caption><value><text>%s</text></value></caption>"
                '<event activity="click"><script contentType="application/x-%s">%s</script>'
                "</event></field>") % (name, y, name, lang, escape(script))

    def radios(name, y):
        members = "".join(
            '<field name="r%d" x="%dpt" y="0pt" w="20pt" h="20pt"><ui><checkButton shape="round"/>'
            "</ui><items><integer>%d</integer></items></field>" % (i, 30 * (i - 1), i)
            for i in range(1, 4))
        return ('<exclGroup name="%s" x="100pt" y="%dpt" layout="position" w="100pt" h="20pt">'
                '%s<event activity="click"><script contentType="application/x-javascript">'
                'form1.out.rawValue = "group " + this.rawValue;</script></event></exclGroup>'
                % (name, y, members))

    helper = JS_RECORDER + (
        "function rows(m) {\n"
        "  var all = m.parent.resolveNodes(m.name.substr(1) + \"[*]\");\n"
        "  var texts = [];\n"
        "  for (var i = 0; i < all.length; ++i) texts.push(all.item(i).nodes.item(0).rawValue);\n"
        "  return texts.join(\",\");\n"
        "}\n")
    args = helper + (
        "var m = form1.rows._row;\n"
        't("count", function () { return m.count; });\n'
        't("2a", function () { return m.insertInstance("2a"); });\n'
        't("bool", function () { return m.insertInstance(true); });\n'
        't("nullmerge", function () { return m.insertInstance(1, null); });\n'
        't("add12", function () { return m.addInstance(1, 2); });\n'
        't("plus2", function () { m.insertInstance("+2"); return m.count; });\n'
        't("atmax", function () { return m.addInstance(1); });\n'
        't("set5", function () { m.setInstances(5); return m.count; });\n'
        't("move03", function () { m.moveInstance(0, 3); return rows(m); });\n'
        't("index", function () { return form1.rows.resolveNode("row[3]").instanceIndex; });\n'
        't("remove-1", function () { return m.removeInstance(-1); });\n'
        't("move-1", function () { return m.moveInstance(-1, 0); });\n'
        't("rows", function () { return rows(m); });\n'
        "form1.a_args.rawValue = seen.join(\"; \");\n")
    execs = helper + (
        't("gclick", function () { form1.g.execEvent("click"); return form1.out.rawValue; });\n'
        't("gClick", function () { return form1.g.execEvent("Click"); });\n'
        't("g5", function () { return form1.g.execEvent(5); });\n'
        't("B5", function () { return form1.B.execEvent(5); });\n'
        't("Bclick", function () { form1.B.execEvent("click"); return form1.out.rawValue; });\n'
        't("calc1", function () { return form1.g.execCalculate(1); });\n'
        't("init1", function () { return form1.B.execInitialize(1); });\n'
        't("none", function () { return form1.g.execEvent(); });\n'
        't("sel", function () { return form1.g.selectedMember("r1"); });\n'
        't("mgr", function () { return form1.B.instanceManager.name; });\n'
        't("same", function () {\n'
        '  return form1.B.instanceManager == form1.B.instanceManager; });\n'
        't("cb", function () { return form1.g.r1.ui.checkButton.borderColor; });\n'
        "form1.e_exec.rawValue = seen.join(\"; \");\n")
    values = helper + (
        "form1.g.rawValue = null;\n"
        "form1.pick.rawValue = 3;\n"
        't("g", function () { return form1.g.rawValue; });\n'
        't("h", function () {\n'
        '  return [form1.pick.r1.rawValue, form1.pick.r2.rawValue, form1.pick.r3.rawValue].join("/"); });\n'
        "var d = xfa.datasets.data.form1.v;\n"
        "d.value = null;\n"
        't("vnull", function () { return "[" + d.value + "]"; });\n'
        't("visnull", function () { return d.isNull; });\n'
        'd.value = "y";\n'
        "var o = form1.v.value;\n"
        "o.override = 5;\n"
        't("o5", function () { return o.override; });\n'
        "o.override = 0;\n"
        't("o0", function () { return o.override; });\n'
        "form1.v.rawValue = \"w\";\n"
        "form1.v_default.rawValue = d.value;\n"
        "form1.v_out.rawValue = seen.join(\"; \");\n")
    limits = helper + (
        "var q = form1.rows._q;\n"
        "q.min = -1;\n"
        't("count", function () { q.count = -1; return q.count; });\n'
        "form1.l_out.rawValue = seen.join(\"; \");\n")
    rows = (
        '<subform name="rows" x="20pt" y="560pt" w="500pt" layout="tb">'
        '<subform name="row" w="400pt" layout="lr-tb"><occur min="1" max="4"/>'
        '<field name="c" w="100pt" h="18pt"><ui><textEdit/></ui></field></subform>'
        '<subform name="q" w="400pt" layout="lr-tb"><occur min="1" max="3"/>'
        '<field name="d" w="100pt" h="18pt"><ui><textEdit/></ui></field></subform>'
        "</subform>")
    subform_b = (
        '<subform name="B" x="20pt" y="520pt" w="300pt" h="20pt" layout="position">'
        + field("bf", 0, 0, 100) +
        '<event activity="click"><script contentType="application/x-javascript">'
        'form1.out.rawValue = "B clicked";</script></event></subform>')
    template = (
        '<template xmlns="http://www.xfa.org/schema/xfa-template/3.3/">'
        '<subform name="form1" layout="position" w="612pt" h="792pt"><pageSet>'
        '<pageArea name="P"><contentArea x="0pt" y="0pt" w="612pt" h="792pt"/>'
        '<medium stock="letter" short="612pt" long="792pt"/></pageArea></pageSet>'
        + button("args", 40, args) + field("a_args", 100, 40, 500)
        + button("exec", 80, execs) + field("e_exec", 100, 80, 500)
        + button("vals", 120, values) + field("v_out", 100, 120, 500)
        + button("limits", 160, limits) + field("l_out", 100, 160, 500)
        + field("v_default", 100, 200, 200) + field("out", 100, 240, 200)
        + field("v", 100, 280, 100)
        + radios("g", 400) + radios("pick", 440) + subform_b + rows
        + "</subform></template>")
    datasets = (
        '<xfa:datasets xmlns:xfa="http://www.xfa.org/schema/xfa-data/1.0/"><xfa:data><form1>'
        "<rows><row><c>P</c></row><row><c>Q</c></row><row><c>R</c></row>"
        "<q><d>X</d></q><q><d>Y</d></q></rows>"
        "<g>2</g><h>1</h><v>x</v></form1></xfa:data></xfa:datasets>")
    return template, datasets


def apptype_template():
    """The button "read" (20,40) writes the host's appType into "seen"; the
    button "set" (20,80) sets it to "Shared" first."""
    def button(name, y, script):
        return ('<field name="%s" x="20pt" y="%dpt" w="60pt" h="20pt"><ui><button/></ui>'
                '<border><edge thickness="1pt"/></border>'
                "<caption><value><text>%s</text></value></caption>"
                '<event activity="click"><script contentType="application/x-javascript">%s'
                "</script></event></field>") % (name, y, name, escape(script))

    read = "form1.seen.rawValue = xfa.host.appType;"
    return (
        '<template xmlns="http://www.xfa.org/schema/xfa-template/3.3/">'
        '<subform name="form1" layout="position" w="612pt" h="792pt"><pageSet>'
        '<pageArea name="P"><contentArea x="0pt" y="0pt" w="612pt" h="792pt"/>'
        '<medium stock="letter" short="612pt" long="792pt"/></pageArea></pageSet>'
        + button("read", 40, read) + button("set", 80, 'xfa.host.appType = "Shared";\n' + read)
        + '<field name="seen" x="100pt" y="40pt" w="200pt" h="20pt"><ui><textEdit/></ui></field>'
        "</subform></template>")


def jsdefault_packets():
    """A field whose validate holds a script and a picture, a subform "B"
    with a click event, a "packet" tag, the JavaScript button "go" (20,40)
    that drives them and the source set's password, and "d_out" (100,40)
    for what it saw; the template and the source set."""
    helper = JS_RECORDER + (
        "function writes(tag, o) {\n"
        "  var all = [null, undefined, {}, 12];\n"
        "  var got = [];\n"
        "  for (var i = 0; i < all.length; ++i) {\n"
        "    o[\"{default}\"] = all[i];\n"
        "    got.push(\"[\" + o[\"{default}\"] + \"]\");\n"
        "  }\n"
        "  seen.push(tag + \"=\" + got.join(\",\"));\n"
        "}\n")
    script = helper + (
        "var s = form1.f.validate.script;\n"
        "var p = form1.f.validate.picture;\n"
        "var pw = xfa.sourceSet.src.connect.password;\n"
        "var pk = form1.pk;\n"
        't("s", function () { return s[\"{default}\"] + \"|\" + s.className; });\n'
        't("p", function () { return p[\"{default}\"] + \"|\" + p.value; });\n'
        't("sobj", function () { return s; });\n'
        'form1.f.validate.script = "x";\n'
        't("sassign", function () { return s[\"{default}\"]; });\n'
        'writes("swrite", s);\n'
        'writes("pwrite", p);\n'
        't("hashevent", function () { return form1.B[\"#event\"].className; });\n'
        't("pw", function () {\n'
        '  return pw.value + \"|\" + pw[\"{default}\"] + \"|\" + pw.use + \"|\" + pw.className; });\n'
        "pw.value = null;\n"
        't("pwnull", function () { return pw.value; });\n'
        'pw[\"{default}\"] = null;\n'
        't("pwdefault", function () { return \"[\" + pw.value + \"]\"; });\n'
        't("pk", function () { return pk.className + \"[\" + pk.content + \"]\"; });\n'
        't("pkset", function () { return pk.setAttribute(\"content\", \"b\"); });\n'
        't("pkget", function () { return pk.getAttribute(\"content\"); });\n'
        't("pkremove", function () { return pk.removeAttribute(\"content\"); });\n'
        't("fremove", function () { return typeof form1.f.removeAttribute; });\n'
        "form1.d_out.rawValue = seen.join(\"; \");\n"
        "var rows = [\n"
        '  [form1.f.ui.textEdit, "hScrollPolicy", "off"],\n'
        '  [form1.f.para, "hAlign", "right"],\n'
        '  [form1.f.font, "typeface", "Courier"],\n'
        '  [form1.f.font, "posture", "slanted"],\n'
        '  [form1.f.font, "size", 12],\n'
        '  [form1.f.border.edge, "cap", "round"],\n'
        '  [form1.f.border.corner, "join", "round"],\n'
        '  [form1.f.border.fill, "presence", "hidden"],\n'
        '  [form1.f.caption, "placement", "top"],\n'
        '  [form1.f.validate, "nullTest", "error"],\n'
        '  [form1.cb.ui.checkButton, "shape", "round"],\n'
        '  [form1.cb.ui.checkButton, "allowNeutral", false],\n'
        '  [form1.cl.ui.choiceList, "open", "always"],\n'
        '  [form1.bt.ui.button, "highlight", "outline"],\n'
        '  [form1.brk.resolveNode("#breakBefore"), "targetType", "contentArea"],\n'
        '  [form1.brk.bookend, "leader", "x"],\n'
        '  [form1.ar, "colSpan", 2.5],\n'
        '  [form1.grp, "layout", "lr-tb"]\n'
        "];\n"
        "var read = [];\n"
        "for (var k = 0; k < rows.length; ++k) {\n"
        "  var row = rows[k];\n"
        "  row[0][row[1]] = row[2];\n"
        '  read.push(row[0].className + "." + row[1] + "=" + row[0][row[1]] + ":" +\n'
        "            typeof row[0][row[1]]);\n"
        "}\n"
        "form1.a_out.rawValue = read.join(\"; \");\n")
    template = (
        '<template xmlns="http://www.xfa.org/schema/xfa-template/3.3/">'
        '<subform name="form1" layout="position" w="612pt" h="792pt"><pageSet>'
        '<pageArea name="P"><contentArea x="0pt" y="0pt" w="612pt" h="792pt"/>'
        '<medium stock="letter" short="612pt" long="792pt"/></pageArea></pageSet>'
        '<field name="go" x="20pt" y="40pt" w="60pt" h="20pt"><ui><button/></ui>'
        '<border><edge thickness="1pt"/></border>'
        "<caption><value><text>go</text></value></caption>"
        '<event activity="click"><script contentType="application/x-javascript">%s</script>'
        "</event></field>"
        '<field name="d_out" x="100pt" y="40pt" w="500pt" h="20pt"><ui><textEdit/></ui></field>'
        '<field name="a_out" x="100pt" y="70pt" w="500pt" h="20pt"><ui><textEdit/></ui></field>'
        '<field name="f" x="20pt" y="100pt" w="100pt" h="20pt"><ui><textEdit/></ui>'
        '<para/><font typeface="Arial"/><border><edge/><corner/><fill><solid/></fill></border>'
        '<caption placement="left"><value><text>c</text></value></caption>'
        '<validate><picture>text{999}</picture>'
        '<script contentType="application/x-formcalc">1</script></validate></field>'
        '<field name="cb" x="20pt" y="180pt" w="20pt" h="20pt"><ui><checkButton/></ui></field>'
        '<field name="cl" x="60pt" y="180pt" w="60pt" h="20pt"><ui><choiceList/></ui></field>'
        '<field name="bt" x="140pt" y="180pt" w="60pt" h="20pt"><ui><button/></ui></field>'
        '<subform name="brk" x="20pt" y="220pt" w="100pt" h="20pt" layout="position">'
        '<breakBefore/><bookend/></subform>'
        '<area name="ar" x="20pt" y="260pt"/>'
        '<exclGroup name="grp" x="20pt" y="300pt" layout="position">'
        '<field name="r1" w="20pt" h="20pt"><ui><checkButton shape="round"/></ui>'
        "<items><integer>1</integer></items></field></exclGroup>"
        '<subform name="B" x="20pt" y="140pt" w="100pt" h="20pt" layout="position">'
        '<event activity="click"><script contentType="application/x-javascript">1;</script>'
        "</event></subform>"
        '<packet name="pk" content="c"/>'
        "</subform></template>") % escape(script)
    sourceset = (
        '<sourceSet xmlns="http://www.xfa.org/schema/xfa-source-set/2.8/">'
        '<source name="src"><connect connection="c"><user>u</user>'
        '<password use="#p">pw</password></connect></source></sourceSet>')
    return template.encode(), sourceset.encode()


def delrow_packets():
    """Three rows (data P Q R, one to four allowed) from 20,40 down, each a
    text field "c" and the JavaScript button "del" (120,y; 60 x 20) that
    removes its own row; the template and the datasets."""
    script = "this.parent.instanceManager.removeInstance(this.parent.instanceIndex);"
    template = (
        '<template xmlns="http://www.xfa.org/schema/xfa-template/3.3/">'
        '<subform name="form1" layout="position" w="612pt" h="792pt"><pageSet>'
        '<pageArea name="P"><contentArea x="0pt" y="0pt" w="612pt" h="792pt"/>'
        '<medium stock="letter" short="612pt" long="792pt"/></pageArea></pageSet>'
        '<subform name="rows" x="20pt" y="40pt" w="500pt" layout="tb">'
        '<subform name="row" w="400pt" layout="lr-tb"><occur min="1" max="4"/>'
        '<field name="c" w="100pt" h="20pt"><ui><textEdit/></ui></field>'
        '<field name="del" w="60pt" h="20pt"><ui><button/></ui>'
        '<border><edge thickness="1pt"/></border>'
        "<caption><value><text>Delete</text></value></caption>"
        '<event activity="click"><script contentType="application/x-javascript">%s</script>'
        "</event></field></subform></subform></subform></template>") % escape(script)
    datasets = (
        '<xfa:datasets xmlns:xfa="http://www.xfa.org/schema/xfa-data/1.0/"><xfa:data><form1>'
        "<rows><row><c>P</c></row><row><c>Q</c></row><row><c>R</c></row></rows>"
        "</form1></xfa:data></xfa:datasets>")
    return template.encode(), datasets.encode()


def order_packets():
    """The order form of the scripting glue's tests (rows whose amounts
    are calculated and summed) with its three data rows: the template, the
    locale set and the datasets."""
    import os
    import re

    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..")
    data_dir = os.path.join(root, "xfa", "script", "tests", "data")
    xdp = open(os.path.join(data_dir, "run_order.xdp")).read()
    template = re.search(r"<template.*?</template>", xdp, re.S).group(0)
    locales = re.search(r"<localeSet.*?</localeSet>", xdp, re.S).group(0)
    datasets = open(os.path.join(data_dir, "run_order_data.xml")).read()
    return template.encode(), locales.encode(), datasets.encode()


def make(kind, out):
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(612, 792))
    if kind == "plain":
        pdf.save(out)
        return
    datasets = b""
    locales = b""
    sourceset = b""
    if kind == "broken":
        template = b'<template><subform name="f"'
    elif kind == "widgets":
        template = widgets_template().encode()
    elif kind == "scripted":
        template = scripted_template().encode()
    elif kind == "jsscripted":
        template = jsscripted_template().encode()
    elif kind == "jsfield":
        template = jsfield_template().encode()
    elif kind == "jspages":
        template = pages_template(5).encode()
    elif kind == "jsrows":
        template, datasets = (part.encode() for part in jsrows_template())
    elif kind == "apptype":
        template = apptype_template().encode()
    elif kind == "jsdefault":
        template, sourceset = jsdefault_packets()
    elif kind == "delrow":
        template, datasets = delrow_packets()
    elif kind == "order":
        template, locales, datasets = order_packets()
    else:
        template = two_page_template().encode()
    render = b"off" if kind == "static" else b"required"
    config = (
        b'<config xmlns="http://www.xfa.org/schema/xci/3.0/"><acrobat><acrobat7>'
        b"<dynamicRender>" + render + b"</dynamicRender></acrobat7></acrobat></config>"
    )
    packets = [
        pikepdf.String("preamble"),
        pdf.make_stream(b'<xdp:xdp xmlns:xdp="http://ns.adobe.com/xdp/">'),
        pikepdf.String("config"),
        pdf.make_stream(config),
        pikepdf.String("template"),
        pdf.make_stream(template),
    ]
    if locales:
        packets += [pikepdf.String("localeSet"), pdf.make_stream(locales)]
    if sourceset:
        packets += [pikepdf.String("sourceSet"), pdf.make_stream(sourceset)]
    if datasets:
        packets += [pikepdf.String("datasets"), pdf.make_stream(datasets)]
    packets = pikepdf.Array(
        packets + [pikepdf.String("postamble"), pdf.make_stream(b"</xdp:xdp>")])
    pdf.Root.AcroForm = pikepdf.Dictionary(Fields=pikepdf.Array(), XFA=packets)
    if kind != "static":
        pdf.Root.NeedsRendering = True
    pdf.save(out)


def compare(shot_path, render_path, left, top, scale, rects):
    from PIL import Image

    shot = Image.open(shot_path).convert("RGB")
    render = Image.open(render_path).convert("RGB")

    def close(a, b):
        return max(abs(a[i] - b[i]) for i in range(3)) <= 32

    for spec in rects:
        x, y, w, h = [float(v) for v in spec.split(",")]
        x0, y0 = int(x * scale) - 3, int(y * scale) - 3
        x1, y1 = int((x + w) * scale) + 3, int((y + h) * scale) + 3
        total = differing = 0
        for py in range(y0, y1):
            for px in range(x0, x1):
                want = render.getpixel((px, py))
                total += 1
                if not any(
                    close(want, shot.getpixel((left + px + dx, top + py + dy)))
                    for dy in (-1, 0, 1)
                    for dx in (-1, 0, 1)
                ):
                    differing += 1
        print("field %s differ %.4f" % (spec, differing / total))


def ink(shot_path, left, top, scale, rects):
    from PIL import Image

    shot = Image.open(shot_path).convert("RGB")
    for spec in rects:
        x, y, w, h = [float(v) for v in spec.split(",")]
        dark = 0
        for py in range(int((y + 2) * scale), int((y + h - 2) * scale)):
            for px in range(int((x + 2) * scale), int((x + w - 2) * scale)):
                if max(shot.getpixel((left + px, top + py))) < 100:
                    dark += 1
        print("ink %s %d" % (spec, dark))


def redbox(path):
    from PIL import Image

    picture = Image.open(path).convert("RGB")
    width, height = picture.size
    xs, ys = [], []
    for y in range(height):
        for x in range(width):
            r, g, b = picture.getpixel((x, y))
            if r > 160 and g < 100 and b < 100:
                xs.append(x)
                ys.append(y)
    if not xs:
        print("box none")
        return
    print("box %.2f %.2f %.2f %.2f" % (min(xs) / width, min(ys) / height, max(xs) / width,
                                       max(ys) / height))


def values(path):
    """Each element of the data below its root, depth first: "PATH=TEXT"
    with PATH the element names from the data's first child down."""
    import xml.etree.ElementTree as ET

    pdf = pikepdf.open(path)
    xfa = pdf.Root.AcroForm.XFA
    text = b""
    if isinstance(xfa, pikepdf.Array):
        for i in range(0, len(xfa) - 1, 2):
            if str(xfa[i]) == "datasets":
                text = xfa[i + 1].read_bytes()
    if not text:
        print("no datasets")
        return
    root = ET.fromstring(text)

    def local(tag):
        return tag.rsplit("}", 1)[-1]

    data = next((c for c in root if local(c.tag) == "data"), None)

    def walk(node, prefix):
        for child in node:
            name = prefix + local(child.tag)
            if len(child):
                walk(child, name + "/")
            else:
                print("%s=%s" % (name, child.text or ""))

    if data is not None:
        walk(data, "")


def attrs(path, packet, tag, attribute):
    import xml.etree.ElementTree as ET

    xfa = pikepdf.open(path).Root.AcroForm.XFA
    for i in range(0, len(xfa) - 1, 2):
        if str(xfa[i]) == packet:
            root = ET.fromstring(xfa[i + 1].read_bytes())
            found = [e.get(attribute, "-") for e in root.iter() if e.tag.rsplit("}", 1)[-1] == tag]
            print(" ".join(found))
            return
    print("no " + packet)


def main(argv):
    if len(argv) == 3 and argv[0] == "make":
        make(argv[1], argv[2])
        return 0
    if len(argv) >= 7 and argv[0] == "compare":
        compare(argv[1], argv[2], int(argv[3]), int(argv[4]), float(argv[5]), argv[6:])
        return 0
    if len(argv) >= 6 and argv[0] == "ink":
        ink(argv[1], int(argv[2]), int(argv[3]), float(argv[4]), argv[5:])
        return 0
    if len(argv) == 2 and argv[0] == "values":
        values(argv[1])
        return 0
    if len(argv) == 5 and argv[0] == "attrs":
        attrs(argv[1], argv[2], argv[3], argv[4])
        return 0
    if len(argv) == 2 and argv[0] == "redbox":
        redbox(argv[1])
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
