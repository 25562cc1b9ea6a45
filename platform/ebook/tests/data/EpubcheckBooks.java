import com.adobe.epubcheck.tool.EpubChecker;
import java.io.FileOutputStream;
import java.io.PrintStream;

// Checks each book named as epubcheck's command line checks it, in one
// JVM: the schemas load once. Each book's report goes to BOOK.log; the
// exit status is 1 when any book fails.
public class EpubcheckBooks {
  public static void main(String[] books) throws Exception {
    int status = 0;
    final PrintStream out = System.out, err = System.err;
    for (String book : books) {
      try (PrintStream log = new PrintStream(new FileOutputStream(book + ".log"), true, "UTF-8")) {
        System.setOut(log);
        System.setErr(log);
        if (new EpubChecker().run(new String[] {book}) != 0) status = 1;
      } finally {
        System.setOut(out);
        System.setErr(err);
      }
    }
    System.exit(status);
  }
}
