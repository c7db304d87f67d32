// The GLUT entry points the program calls, doing nothing, for a harness that runs with
// graphics on but without a display: linked into the harness itself, they take the place
// of the library's, which end the process when GLUT was never initialised. No window
// exists (glutGet and glutGetWindow answer 0), so nothing is drawn on screen; GL calls
// without a context do nothing.
#include <GL/freeglut.h>

extern "C" {
void glutInit(int*, char**) {}
void glutInitWindowPosition(int, int) {}
void glutInitWindowSize(int, int) {}
void glutInitDisplayMode(unsigned int) {}
void glutMainLoop() {}
int glutCreateWindow(const char*) { return 0; }
int glutCreateSubWindow(int, int, int, int, int) { return 0; }
void glutDestroyWindow(int) {}
void glutSetWindow(int) {}
int glutGetWindow() { return 0; }
void glutSetWindowTitle(const char*) {}
void glutReshapeWindow(int, int) {}
void glutPositionWindow(int, int) {}
void glutIconifyWindow() {}
void glutPushWindow() {}
void glutPopWindow() {}
void glutFullScreen() {}
void glutLeaveFullScreen() {}
void glutPostWindowRedisplay(int) {}
void glutPostRedisplay() {}
void glutSwapBuffers() {}
void glutSetCursor(int) {}
void glutTimerFunc(unsigned int, void (*)(int), int) {}
void glutIdleFunc(void (*)()) {}
void glutKeyboardFunc(void (*)(unsigned char, int, int)) {}
void glutKeyboardUpFunc(void (*)(unsigned char, int, int)) {}
void glutSpecialFunc(void (*)(int, int, int)) {}
void glutReshapeFunc(void (*)(int, int)) {}
void glutDisplayFunc(void (*)()) {}
void glutMouseFunc(void (*)(int, int, int, int)) {}
void glutMotionFunc(void (*)(int, int)) {}
void glutPassiveMotionFunc(void (*)(int, int)) {}
void glutCloseFunc(void (*)()) {}
int glutGet(GLenum) { return 0; }
int glutGetModifiers() { return 0; }
void glutBitmapCharacter(void*, int) {}
int glutBitmapWidth(void*, int) { return 8; }
void glutStrokeCharacter(void*, int) {}
void glutWireSphere(double, GLint, GLint) {}
void glutSolidSphere(double, GLint, GLint) {}
void glutSolidCone(double, double, GLint, GLint) {}
void glutIgnoreKeyRepeat(int) {}
void glutSetOption(GLenum, int) {}
}
